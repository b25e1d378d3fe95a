#pragma once

#include <string>
#include <system_error>

namespace platform {

// Why a file operation failed, in Chinese, for the messages the user reads (UTF-8): "文件已存在",
// "拒绝访问", ... for every error a rename can meet on this system. An error without a phrase of
// ours gets the system's own text; an empty error gives "".
std::string errorReason(const std::error_code& error);

}  // namespace platform
