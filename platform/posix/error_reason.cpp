/*
 * Turns an error code into the reason phrase shown to the user. errno values of the generic or
 * system category that phraseOf knows get a fixed phrase, any other error gets the code's own
 * message, and no error gives an empty string.
 */
#include "platform/error_reason.h"

#include <cerrno>

namespace platform {
namespace {

// The Chinese phrase of an errno value that a rename, a listing or a mount can give.
const char* phraseOf(int value) {
    // Values that the user need not tell apart share one phrase, such as ENOTEMPTY with EEXIST.
    switch (value) {
        case EEXIST:
        case ENOTEMPTY:
            return "已有同名文件";
        case EACCES:
        case EPERM:
            return "拒绝访问";
        case EBUSY:
        case ETXTBSY:
            return "文件正被其他程序使用";
        case EROFS:
            return "磁盘写保护";
        case ENOSPC:
        case EDQUOT:
            return "磁盘已满";
        case ENOENT:
            return "找不到文件";
        case ENOTDIR:
            return "找不到路径";
        case ENAMETOOLONG:
            return "文件名太长";
        case EINVAL:
        case EILSEQ:
            return "文件名无效";
        case EIO:
            return "读写错误";
        case EXDEV:
            return "不能移到其他驱动器";
        case ENOTCONN:
        case ESTALE:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETUNREACH:
            return "网络连接已断开";
        case ETIMEDOUT:
            return "操作超时";
        case ENOTSUP:
            return "不支持该操作";
        default:
            // No phrase lets errorReason fall back to the code's own message.
            return nullptr;
    }
}

}  // namespace

std::string errorReason(const std::error_code& error) {
    if (!error) {
        return {};
    }
    // Only these two categories carry errno values; a value of another category could have the
    // same number and mean something else.
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        if (const char* phrase = phraseOf(error.value())) {
            return phrase;
        }
    }
    return error.message();
}

}  // namespace platform
