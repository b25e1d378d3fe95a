#include <string>
#include <system_error>

#include "platform/file_renamer.h"

namespace platform {
namespace {

// Its message is the reason the user reads (platform::errorReason shows a message of a category
// of ours as it is).
class RenameRefusalCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "filecase-rename"; }
    std::string message(int) const override {
        return "此文件系统无法保证改名时不覆盖其他文件，为防止覆盖，未改名";
    }
};

}  // namespace

std::error_code replaceRiskError() noexcept {
    static const RenameRefusalCategory category;
    return {1, category};
}

}  // namespace platform
