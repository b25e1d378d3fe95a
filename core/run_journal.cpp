/*
 * Writes and reads the journal of a conversion run, then uses the journals of interrupted runs to
 * settle their files. A journal is text: a header line, an F line with the folder's identity and
 * path, one E line for each file with its identity, name and target name, and a trailer with the
 * entry count and an FNV-1a checksum of everything before it. RunJournalWriter and
 * encodeRunJournal build these bytes. decodeRunJournal checks the trailer first, then parses the
 * body with Reader; it also accepts the older names-only format. repairInterruptedRuns claims each
 * abandoned journal, and repairFolder moves each "~"+target file the run left to its target name,
 * or back to its name, recording each outcome in a RepairReport that repairReportText turns into
 * the message text.
 */
#include "core/run_journal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>

#include "platform/display_name.h"
#include "platform/error_reason.h"
#include "platform/file_renamer.h"
#include "platform/folder_listing.h"
#include "platform/run_journal_file.h"

namespace core {
namespace {

// Every journal written here starts with this line; format 2 adds identities to the F and E lines,
// which format 1 lacks.
constexpr std::string_view kHeader = "ORVANTA-FILECASE RUN JOURNAL 2\n";
// The previous version: names only, and whether "~" + target was taken before the run.
constexpr std::string_view kHeaderNamesOnly = "ORVANTA-FILECASE RUN JOURNAL 1\n";
// decodeRunJournal looks for this from the back, so the trailer is the last "END " in the bytes;
// it must then parse exactly to the end and match the checksum.
constexpr std::string_view kTrailer = "END ";
// The most files named in each group of the report text; the rest are counted on one line, so 25
// handled files give 20 named lines and one line for the other 5.
constexpr std::size_t kNamedRepairs = 20;

// 64-bit FNV-1a over the whole body, header included, so a changed or truncated byte almost surely
// fails the check in decodeRunJournal.
std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    }
    return hash;
}

// 24 bytes hold any 64-bit value, since it needs at most 20 decimal or 16 hex digits; hex digits
// come out lower case with no prefix.
void appendNumber(std::string& out, std::uint64_t value, int base = 10) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
    out.append(digits, end);
}

// Length-prefixed field, for example "abc" gives "3:abc", so names may hold spaces, newlines or
// any other byte without escaping.
void appendField(std::string& out, std::string_view field) {
    appendNumber(out, field.size());
    out += ':';
    out += field;
}

void appendIdentity(std::string& out, const platform::FileIdentity& identity) {
    appendNumber(out, identity.volume, 16);
    out += ' ';
    appendNumber(out, identity.file, 16);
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

    // Fails when there is no digit or the value overflows 64 bits; from_chars takes no sign or
    // leading space for an unsigned value.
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
        // The length is checked against the bytes left, so a truncated field fails instead of
        // yielding a shorter name.
        if (!number(length) || !literal(":") || length > rest_.size()) {
            return false;
        }
        value.assign(rest_.substr(0, static_cast<std::size_t>(length)));
        rest_.remove_prefix(static_cast<std::size_t>(length));
        return true;
    }

    bool identity(platform::FileIdentity& value) {
        return number(value.volume, 16) && literal(" ") && number(value.file, 16);
    }

    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

std::string shown(const std::string& rawName) {
    return platform::displayName(rawName);
}

// Reached: the folder opened and is the run's folder; Unreachable: it could not be opened;
// Elsewhere: its path now leads to a folder with another identity.
enum class FolderReach { Reached, Unreachable, Elsewhere };

// Settles the entries of one intact journal in its folder; `settled` tells whether every "~" file
// of the run that could be proven its own is now under a final name.
FolderReach repairFolder(const RunJournal& journal, RepairReport& report, bool& settled) {
    // Cleared only when a file's identity could not be read or both renames failed; entries
    // without a temporary file and unproven files leave it true.
    settled = true;
    const platform::FolderRenamer renamer(journal.folder);
    if (renamer.openError()) {
        return FolderReach::Unreachable;
    }
    // The renames go through the folder opened here; it must be the one the run renamed in, not
    // whatever its path leads to now.
    const bool folderKnown = journal.folderIdentity.known();
    // A names-only journal has no folder identity, so this check is skipped, but then every
    // temporary file found is reported as unproven below.
    if (folderKnown && renamer.folderIdentity() != journal.folderIdentity) {
        return FolderReach::Elsewhere;
    }
    std::string temporary;
    for (const JournalEntry& entry : journal.entries) {
        // For example, an entry "Readme.TXT" with target "readme.txt" looks for "~readme.txt".
        temporary.assign("~").append(entry.targetName);
        std::error_code error;
        const std::optional<platform::FileIdentity> present = renamer.identityOf(temporary, error);
        RepairedFile file{journal.folder, entry.name, entry.targetName, RepairOutcome::ToTarget,
                          error};
        if (error) {
            file.outcome = RepairOutcome::Failed;
            settled = false;
            report.files.push_back(std::move(file));
            continue;
        }
        if (!present) {
            continue;  // this entry was finished, or never started
        }
        // Only the file the run itself put under that name is touched: not a file that took the
        // name since, nor another entry's file that shares the temporary name.
        if (!folderKnown || !entry.identity.known() || *present != entry.identity) {
            // Another entry's file that shares the temporary name is that entry's business.
            const bool anotherEntrysFile = std::any_of(
                journal.entries.begin(), journal.entries.end(), [&](const JournalEntry& other) {
                    // Two entries with the same target name share one temporary name; the file
                    // under it belongs to the entry whose recorded identity matches.
                    return &other != &entry && other.identity.known() &&
                           other.identity == *present && other.targetName == entry.targetName;
                });
            if (anotherEntrysFile) {
                continue;
            }
            file.outcome = RepairOutcome::Unproven;
            report.files.push_back(std::move(file));
            continue;
        }
        // A nonzero result is a failure: the target name is taken or cannot be used, so the file
        // goes back to its own name; if that rename also fails, it stays under the temporary name.
        if (renamer.renameNoReplace(temporary, entry.targetName)) {
            if (const std::error_code back = renamer.renameNoReplace(temporary, entry.name);
                !back) {
                file.outcome = RepairOutcome::BackToName;
            } else {
                file.outcome = RepairOutcome::Failed;
                file.reason = back;
                // An unsettled journal is kept, so the next start tries this entry again.
                settled = false;
            }
        }
        report.files.push_back(std::move(file));
    }
    return FolderReach::Reached;
}

}  // namespace

RunJournalWriter::RunJournalWriter(std::string_view folder,
                                   const platform::FileIdentity& folderIdentity,
                                   std::size_t expectedEntries) {
    // About two names of 32 bytes and two identities a line.
    bytes_.reserve(kHeader.size() + folder.size() + 64 + expectedEntries * 128);
    bytes_ += kHeader;
    bytes_ += 'F';
    appendIdentity(bytes_, folderIdentity);
    bytes_ += ' ';
    appendField(bytes_, folder);
    bytes_ += '\n';
}

void RunJournalWriter::add(std::string_view name, std::string_view targetName,
                           const platform::FileIdentity& identity) {
    bytes_ += 'E';
    appendIdentity(bytes_, identity);
    bytes_ += ' ';
    appendField(bytes_, name);
    bytes_ += ' ';
    appendField(bytes_, targetName);
    bytes_ += '\n';
    ++count_;
}

// Callable only on an rvalue, since it moves the bytes out; the hash is taken before the trailer
// is appended, which is the span decodeRunJournal checks.
std::string RunJournalWriter::finish() && {
    const std::uint64_t hash = checksum(bytes_);
    bytes_ += kTrailer;
    appendNumber(bytes_, count_);
    bytes_ += ' ';
    appendNumber(bytes_, hash, 16);
    bytes_ += '\n';
    return std::move(bytes_);
}

std::string encodeRunJournal(const RunJournal& journal) {
    RunJournalWriter writer(journal.folder, journal.folderIdentity, journal.entries.size());
    for (const JournalEntry& entry : journal.entries) {
        writer.add(entry.name, entry.targetName, entry.identity);
    }
    return std::move(writer).finish();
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
    // The trailer must be exactly "END <count> <hex hash>" and a newline at the very end; trailing
    // bytes or a hash mismatch make the journal damaged.
    if (!tail.literal(kTrailer) || !tail.number(count) || !tail.literal(" ") ||
        !tail.number(hash, 16) || !tail.literal("\n") || !tail.atEnd() || hash != checksum(body)) {
        return std::nullopt;
    }
    Reader reader(body);
    RunJournal journal;
    bool namesOnly = false;
    // A format-1 body has no identities; each of its entry lines starts "E1 " or "E0 " instead.
    if (reader.literal(kHeaderNamesOnly)) {
        namesOnly = true;
    } else if (!reader.literal(kHeader)) {
        return std::nullopt;
    }
    if (!reader.literal("F") ||
        (!namesOnly && !(reader.identity(journal.folderIdentity) && reader.literal(" "))) ||
        !reader.field(journal.folder) || !reader.literal("\n") || journal.folder.empty()) {
        return std::nullopt;
    }
    std::uint64_t read = 0;
    while (!reader.atEnd()) {
        JournalEntry entry;
        bool temporaryTakenBefore = false;
        if (namesOnly) {
            if (reader.literal("E1 ")) {
                // The temporary name was taken before the run, so the file under it is not the
                // run's; the line is counted but not kept for repair.
                temporaryTakenBefore = true;
            } else if (!reader.literal("E0 ")) {
                return std::nullopt;
            }
        } else if (!reader.literal("E") || !reader.identity(entry.identity) ||
                   !reader.literal(" ")) {
            return std::nullopt;
        }
        if (!reader.field(entry.name) || !reader.literal(" ") || !reader.field(entry.targetName) ||
            !reader.literal("\n") || entry.name.empty() || entry.targetName.empty()) {
            return std::nullopt;
        }
        ++read;
        if (!temporaryTakenBefore) {
            journal.entries.push_back(std::move(entry));
        }
    }
    // read counts every entry line, dropped ones included, so it must equal the trailer's count.
    if (read != count) {
        return std::nullopt;
    }
    return journal;
}

RepairReport repairInterruptedRuns(const std::string& journalFolder) {
    RepairReport report;
    std::error_code error;
    std::vector<std::unique_ptr<platform::AbandonedJournal>> journals =
        platform::AbandonedJournal::claimAll(journalFolder, error);
    // A failure to claim is kept for the report, and whatever journals were returned are still
    // processed.
    report.journalFolderError = error;
    for (const std::unique_ptr<platform::AbandonedJournal>& file : journals) {
        const std::string bytes = file->read(error);
        // A journal that cannot be read is treated as damaged, like one that fails to decode.
        const std::optional<RunJournal> journal = error ? std::nullopt : decodeRunJournal(bytes);
        if (!journal) {
            // Nothing is touched on the word of a journal that is not intact. Set aside, it is
            // not read again, and it is still there for whoever wants to look.
            std::string asidePath;
            report.damagedJournals.push_back(file->setAside(asidePath) ? file->path() : asidePath);
            continue;
        }
        bool settled = true;
        switch (repairFolder(*journal, report, settled)) {
            case FolderReach::Reached:
                break;
            case FolderReach::Unreachable:
                // Neither removed nor set aside, so the next start claims it and tries again.
                report.unreachableFolders.push_back(journal->folder);
                continue;
            case FolderReach::Elsewhere: {
                // Kept for whoever wants to look, but not read again: its folder is gone from
                // that path, and what is there now is not the run's.
                std::string asidePath;
                report.changedFolders.push_back(
                    {journal->folder, file->setAside(asidePath) ? file->path() : asidePath});
                continue;
            }
        }
        // Only a settled journal is removed; one with failed entries stays for the next start.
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
    std::vector<const RepairedFile*> handled;
    std::vector<const RepairedFile*> unproven;
    for (const RepairedFile& file : report.files) {
        (file.outcome == RepairOutcome::Unproven ? unproven : handled).push_back(&file);
    }
    if (!handled.empty()) {
        lines.push_back("上次的转换被意外中断。启动时已处理它留下的 " +
                        std::to_string(handled.size()) + " 个临时文件：");
        std::string folder;
        const std::size_t named = std::min(handled.size(), kNamedRepairs);
        for (std::size_t index = 0; index < named; ++index) {
            const RepairedFile& file = *handled[index];
            // repairFolder appends one journal's files together, so a heading appears each time
            // the folder changes between adjacent files.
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
                                    platform::errorReason(file.reason) + "）");
                    break;
                // Never reached, since unproven files are kept out of handled.
                case RepairOutcome::Unproven:
                    break;
            }
        }
        if (handled.size() > named) {
            lines.push_back("……另有 " + std::to_string(handled.size() - named) +
                            " 个文件，未逐一列出。");
        }
    }
    if (!unproven.empty()) {
        lines.push_back(
            "以下临时名称的文件无法证明是上次中断的转换改名的（可能是别的文件），"
            "未作改动：");
        const std::size_t named = std::min(unproven.size(), kNamedRepairs);
        for (std::size_t index = 0; index < named; ++index) {
            const RepairedFile& file = *unproven[index];
            lines.push_back("文件夹“" + shown(file.folder) + "”中的 " +
                            shown("~" + file.targetName) + "（原为 " + shown(file.name) + "）");
        }
        if (unproven.size() > named) {
            lines.push_back("……另有 " + std::to_string(unproven.size() - named) +
                            " 个文件，未逐一列出。");
        }
    }
    for (const std::string& folder : report.unreachableFolders) {
        lines.push_back("无法访问文件夹“" + shown(folder) +
                        "”，上次中断的转换留下的临时文件尚未处理；下次启动时将再试。");
    }
    for (const ChangedFolder& changed : report.changedFolders) {
        lines.push_back(
            "路径“" + shown(changed.folder) +
            "”现在指向的已不是上次中断的转换所在的文件夹，未改动其中任何文件；记录保存在“" +
            shown(changed.journalPath) + "”。");
    }
    for (const std::string& path : report.damagedJournals) {
        lines.push_back("上次中断的转换的记录已损坏，未据此改动任何文件；记录保存在“" +
                        shown(path) + "”。");
    }
    if (report.journalFolderError) {
        lines.push_back("无法读取转换记录所在的文件夹（" + report.journalFolderError.message() +
                        "）。");
    }
    // Lines are joined by single newlines, with no newline at the end.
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
