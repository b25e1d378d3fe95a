/*
 * Turns an error code into a short Chinese reason for display. errorReason routes system-category
 * codes to a fixed phrase table, and to the system's own message text when the table has no entry.
 * Generic-category codes go to a second table of portable codes. Any other code, or a generic code
 * with no phrase, uses the category's own message.
 */
#include "platform/error_reason.h"

#include <windows.h>

#include "platform/win32/wide_names.h"

namespace platform {
namespace {

// The Chinese phrase of a system error code a rename, a listing or a drive can give.
const char* phraseOf(DWORD code) {
    // Several related codes share one phrase. A null result tells errorReason to ask the system
    // for its message text instead.
    switch (code) {
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return "已有同名文件";
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
            return "拒绝访问";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "文件正被其他程序使用";
        case ERROR_WRITE_PROTECT:
            return "磁盘写保护";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "磁盘已满";
        case ERROR_FILE_NOT_FOUND:
            return "找不到文件";
        case ERROR_PATH_NOT_FOUND:
            return "找不到路径";
        case ERROR_FILENAME_EXCED_RANGE:
            return "文件名太长";
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return "文件名无效";
        case ERROR_NOT_READY:
            return "设备未就绪";
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_DEV_NOT_EXIST:
            return "网络连接已断开";
        case ERROR_NOT_SAME_DEVICE:
            return "不能移到其他驱动器";
        case ERROR_CRC:
        case ERROR_IO_DEVICE:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE:
            return "读写错误";
        case ERROR_DIR_NOT_EMPTY:
            return "文件夹不是空的";
        case ERROR_DIRECTORY:
            return "目录名无效";
        case ERROR_NO_UNICODE_TRANSLATION:
            return "文件名含有无法转换的字符";
        case ERROR_INVALID_DRIVE:
            return "找不到驱动器";
        case ERROR_SEM_TIMEOUT:
            return "操作超时";
        case ERROR_NOT_SUPPORTED:
            return "不支持该操作";
        default:
            return nullptr;
    }
}

// The same for the portable codes (std::errc), which some calls report.
const char* phraseOfErrno(int value) {
    // Any int is cast to std::errc. A value that is not listed returns null, and errorReason then
    // falls back to error.message().
    switch (static_cast<std::errc>(value)) {
        case std::errc::file_exists:
            return "已有同名文件";
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
            return "拒绝访问";
        case std::errc::device_or_resource_busy:
            return "文件正被其他程序使用";
        case std::errc::read_only_file_system:
            return "磁盘写保护";
        case std::errc::no_space_on_device:
            return "磁盘已满";
        case std::errc::no_such_file_or_directory:
            return "找不到文件";
        case std::errc::filename_too_long:
            return "文件名太长";
        case std::errc::invalid_argument:
            return "文件名无效";
        case std::errc::io_error:
            return "读写错误";
        case std::errc::cross_device_link:
            return "不能移到其他驱动器";
        default:
            return nullptr;
    }
}

// The system's text, in Chinese where the system has it.
std::string systemText(DWORD code) {
    // Simplified Chinese is tried first. Language 0 follows, which lets FormatMessageW choose the
    // language itself, so a system without Chinese messages still gives text.
    for (const DWORD language :
         {static_cast<DWORD>(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)),
          static_cast<DWORD>(0)}) {
        wchar_t* buffer = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, language, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the buffer. It is copied into a
        // wstring and then released with LocalFree, before any return.
        if (length > 0 && buffer != nullptr) {
            std::wstring text(buffer, length);
            LocalFree(buffer);
            // Trailing line breaks, spaces, full stops and the ideographic full stop (U+3002) are
            // stripped, so the reason can be placed inside a longer sentence. A message ending in
            // "。\r\n" loses all three of those characters.
            while (!text.empty() &&
                   (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                    text.back() == L'.' || text.back() == L'\x3002')) {
                text.pop_back();
            }
            return win32::toWtf8(text);
        }
    }
    // Reached only when neither language gives text. Code 1234, for example, becomes "错误 1234".
    return "错误 " + std::to_string(code);
}

}  // namespace

std::string errorReason(const std::error_code& error) {
    // A cleared error_code gives an empty string rather than a phrase.
    if (!error) {
        return {};
    }
    // Values in the system category are Win32 codes, so they are cast to DWORD for both lookups.
    if (error.category() == std::system_category()) {
        const auto code = static_cast<DWORD>(error.value());
        if (const char* phrase = phraseOf(code)) {
            return phrase;
        }
        return systemText(code);
    }
    if (error.category() == std::generic_category()) {
        if (const char* phrase = phraseOfErrno(error.value())) {
            return phrase;
        }
    }
    // This covers other categories and generic codes that have no phrase. The text comes from the
    // library and may not be in Chinese.
    return error.message();
}

}  // namespace platform
