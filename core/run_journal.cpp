#include "core/run_journal.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "platform/display_name.h"
#include "platform/file_renamer.h"
#include "platform/folder_listing.h"
#include "platform/run_journal_file.h"

namespace core {
namespace {

constexpr std::string_view kHeader = "ORVANTA-FILECASE RUN JOURNAL 1\n";
constexpr std::string_view kTrailer = "END ";
constexpr std::size_t kNamedRepairs = 20;

std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    }
    return hash;
}

void appendField(std::string& out, std::string_view field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

// Reads the journal's fields from the front of `rest`; every read fails on the first byte that
// is not where the format puts it.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    bool literal(std::string_view expected) {
        if (rest_.substr(0, expected.size()) != expected) {
            return false;
        }
        rest_.remove_prefix(expected.size());
        return true;
    }

    bool number(std::uint64_t& value, int base = 10) {
        const char* first = rest_.data();
        const char* last = rest_.data() + rest_.size();
        const auto [end, error] = std::from_chars(first, last, value, base);
        if (error != std::errc{} || end == first) {
            return false;
        }
        rest_.remove_prefix(static_cast<std::size_t>(end - first));
        return true;
    }

    bool field(std::string& value) {
        std::uint64_t length = 0;
        if (!number(length) || !literal(":") || length > rest_.size()) {
            return false;
        }
        value.assign(rest_.substr(0, static_cast<std::size_t>(length)));
        rest_.remove_prefix(static_cast<std::size_t>(length));
        return true;
    }

    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

std::string shown(const std::string& rawName) {
    return platform::displayName(rawName);
}

// Settles the entries of one intact journal in its folder. Returns false when the folder could not
// be reached; `settled` tells whether every "~" file of the run is now under a final name.
bool repairFolder(const RunJournal& journal, RepairReport& report, bool& settled) {
    settled = true;
    const platform::FolderRenamer renamer(journal.folder);
    if (renamer.openError()) {
        return false;
    }
    std::error_code error;
    const std::vector<std::string> names = renamer.listNames(error);
    if (error) {
        return false;
    }
    std::unordered_set<std::string> present(names.begin(), names.end());
    for (const JournalEntry& entry : journal.entries) {
        if (entry.temporaryExisted) {
            continue;  // that "~" file was there before the run
        }
        const std::string temporary = "~" + entry.targetName;
        if (!present.contains(temporary)) {
            continue;  // this entry was finished, or never started
        }
        if (entry.name != temporary && present.contains(entry.name)) {
            // The run's first rename takes the old name away; with the old name still there, the
            // "~" file came from elsewhere while the run went on.
            continue;
        }
        RepairedFile file{
            journal.folder, entry.name, entry.targetName, RepairOutcome::ToTarget, {}};
        if (const std::error_code toTarget = renamer.renameNoReplace(temporary, entry.targetName);
            !toTarget) {
            present.erase(temporary);
            present.insert(entry.targetName);
        } else if (const std::error_code back = renamer.renameNoReplace(temporary, entry.name);
                   !back) {
            file.outcome = RepairOutcome::BackToName;
            present.erase(temporary);
            present.insert(entry.name);
        } else {
            file.outcome = RepairOutcome::Failed;
            file.reason = back;
            settled = false;
        }
        report.files.push_back(std::move(file));
    }
    return true;
}

}  // namespace

std::string encodeRunJournal(const RunJournal& journal) {
    std::string out(kHeader);
    out += 'F';
    appendField(out, journal.folder);
    out += '\n';
    for (const JournalEntry& entry : journal.entries) {
        out += entry.temporaryExisted ? "E1 " : "E0 ";
        appendField(out, entry.name);
        out += ' ';
        appendField(out, entry.targetName);
        out += '\n';
    }
    const std::uint64_t hash = checksum(out);
    out += kTrailer;
    out += std::to_string(journal.entries.size());
    out += ' ';
    char hex[17];
    const auto end = std::to_chars(hex, hex + sizeof hex, hash, 16).ptr;
    out.append(hex, end);
    out += '\n';
    return out;
}

std::optional<RunJournal> decodeRunJournal(std::string_view bytes) {
    const std::size_t trailer = bytes.rfind(kTrailer);
    if (trailer == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, trailer);
    Reader tail(bytes.substr(trailer));
    std::uint64_t count = 0;
    std::uint64_t hash = 0;
    if (!tail.literal(kTrailer) || !tail.number(count) || !tail.literal(" ") ||
        !tail.number(hash, 16) || !tail.literal("\n") || !tail.atEnd() || hash != checksum(body)) {
        return std::nullopt;
    }
    Reader reader(body);
    RunJournal journal;
    if (!reader.literal(kHeader) || !reader.literal("F") || !reader.field(journal.folder) ||
        !reader.literal("\n") || journal.folder.empty()) {
        return std::nullopt;
    }
    while (!reader.atEnd()) {
        JournalEntry entry;
        if (reader.literal("E1 ")) {
            entry.temporaryExisted = true;
        } else if (!reader.literal("E0 ")) {
            return std::nullopt;
        }
        if (!reader.field(entry.name) || !reader.literal(" ") || !reader.field(entry.targetName) ||
            !reader.literal("\n") || entry.name.empty() || entry.targetName.empty()) {
            return std::nullopt;
        }
        journal.entries.push_back(std::move(entry));
    }
    if (journal.entries.size() != count) {
        return std::nullopt;
    }
    return journal;
}

RepairReport repairInterruptedRuns(const std::string& journalFolder) {
    RepairReport report;
    std::error_code error;
    std::vector<std::unique_ptr<platform::AbandonedJournal>> journals =
        platform::AbandonedJournal::claimAll(journalFolder, error);
    report.journalFolderError = error;
    for (const std::unique_ptr<platform::AbandonedJournal>& file : journals) {
        const std::string bytes = file->read(error);
        const std::optional<RunJournal> journal = error ? std::nullopt : decodeRunJournal(bytes);
        if (!journal) {
            // Nothing is touched on the word of a journal that is not intact. Set aside, it is
            // not read again, and it is still there for whoever wants to look.
            std::string asidePath;
            report.damagedJournals.push_back(file->setAside(asidePath) ? file->path() : asidePath);
            continue;
        }
        bool settled = true;
        if (!repairFolder(*journal, report, settled)) {
            report.unreachableFolders.push_back(journal->folder);
            continue;
        }
        if (settled) {
            file->remove();
        }
    }
    return report;
}

std::string repairReportText(const RepairReport& report) {
    if (report.nothingToTell()) {
        return {};
    }
    std::vector<std::string> lines;
    if (!report.files.empty()) {
        lines.push_back("上次的转换被意外中断。启动时已处理它留下的 " +
                        std::to_string(report.files.size()) + " 个临时文件：");
        std::string folder;
        const std::size_t named = std::min(report.files.size(), kNamedRepairs);
        for (std::size_t index = 0; index < named; ++index) {
            const RepairedFile& file = report.files[index];
            if (index == 0 || file.folder != folder) {
                folder = file.folder;
                lines.push_back("文件夹“" + shown(folder) + "”：");
            }
            const std::string temporary = shown("~" + file.targetName);
            switch (file.outcome) {
                case RepairOutcome::ToTarget:
                    lines.push_back(temporary + " → " + shown(file.targetName) + "：已完成转换");
                    break;
                case RepairOutcome::BackToName:
                    lines.push_back(temporary + " → " + shown(file.name) +
                                    "：目标名称已被占用，已恢复原名");
                    break;
                case RepairOutcome::Failed:
                    lines.push_back(temporary + "：无法改为目标名称，也无法恢复原名“" +
                                    shown(file.name) + "”，文件仍用此临时名称（" +
                                    file.reason.message() + "）");
                    break;
            }
        }
        if (report.files.size() > named) {
            lines.push_back("……另有 " + std::to_string(report.files.size() - named) +
                            " 个文件，未逐一列出。");
        }
    }
    for (const std::string& folder : report.unreachableFolders) {
        lines.push_back("无法访问文件夹“" + shown(folder) +
                        "”，上次中断的转换留下的临时文件尚未处理；下次启动时将再试。");
    }
    for (const std::string& path : report.damagedJournals) {
        lines.push_back("上次中断的转换的记录已损坏，未据此改动任何文件；记录保存在“" +
                        shown(path) + "”。");
    }
    if (report.journalFolderError) {
        lines.push_back("无法读取转换记录所在的文件夹（" + report.journalFolderError.message() +
                        "）。");
    }
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

}  // namespace core
