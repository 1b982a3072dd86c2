#pragma once
// The call log of a list: base name + ".log", plain code page 437 text with
// CR LF line ends, a two-line header written once, then one record per
// logged call. The log is only ever added to; nothing here replaces,
// shortens or rewrites it.

#include <filesystem>
#include <string>

#include "platform/files/file_system_calls.h"
#include "records/call_record.h"

namespace vox {

inline constexpr int kCallLineWidth = 78;
inline constexpr int kLabelColumns = 36;

// The log's path: an existing file of that name whatever its case, else the
// name in small letters for a new one.
std::filesystem::path CallLogPath(const std::filesystem::path& dir, const std::string& baseName);

enum class CallLogState {
  Readable,    // there, and opens for reading
  Missing,     // no file of that name
  Unreadable,  // something of that name that cannot be read (permissions, a directory)
};
CallLogState FindCallLog(const std::filesystem::path& dir, const std::string& baseName);

// The two header lines, each ended by CR LF.
std::string CallLogHeader();
// The 78-column call line (without its line end): the label cut or padded to
// 36, ">" in column 39 when it is longer, the date, the clock and the length,
// zeros shown as the letter O.
std::string CallLine(const CallRecord& record);
// The number as logged: "Unknown" for an incoming call, and without the
// calling-card part (from the last "|" on) when the card was used.
std::string LoggedNumber(const CallRecord& record);
// One whole record: an empty line, the call line, the number line and the
// note lines up to the last one that is not empty, each ended by CR LF.
std::string CallLogRecord(const CallRecord& record);

enum class LogWrite { Written, Failed };

// Creates the log holding its header alone, only when nothing of that name
// exists, so an existing log is never replaced.
LogWrite CreateCallLog(const std::filesystem::path& dir, const std::string& baseName,
                       FileSystemCalls& calls = RealFileSystemCalls());
// Appends the record to the existing log with one write; a log whose last
// line was torn gets a line end first.
// Both write through calls.
// On failure error (when given) gets the reason, an errno.
LogWrite AppendCallToLog(const std::filesystem::path& dir, const std::string& baseName,
                         const CallRecord& record, FileSystemCalls& calls = RealFileSystemCalls(),
                         int* error = nullptr);

// Where a record that could not be appended is kept: the log's name plus
// kUnsavedSuffix ("vxtr.log.unsaved"), added to at its end like the log.
std::filesystem::path UnloggedCallsPath(const std::filesystem::path& dir,
                                        const std::string& baseName);
// Adds the record to that file, made if it is not there. False when that
// fails too.
bool KeepUnloggedCall(const std::filesystem::path& dir, const std::string& baseName,
                      const CallRecord& record);

}  // namespace vox
