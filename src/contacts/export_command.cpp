/*
 * Carries out the export command from its arguments to its exit status. RunExport has the
 * arguments parsed, answers help, version and wrong command lines itself, and passes an accepted
 * request to Export. Export locks the list before reading it, has the whole output built in
 * memory, and only then writes it. A failure while locking, reading or checking the target
 * therefore leaves an existing output file as it was.
 */
#include "contacts/export_command.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include "contacts/list_argument.h"
#include "contacts/list_export.h"
#include "core/program_texts.h"
#include "core/text.h"
#include "phonelist/list_lock.h"
#include "phonelist/phone_list.h"
#include "platform/failure.h"
#include "platform/files/input_file.h"
#include "platform/files/safe_file.h"
#include "platform/files/save_target.h"
#include "settings/settings.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

// Printed alone on standard error after a wrong command line, and followed by kHelpDetails for
// --help.
constexpr const char* kUsage =
    "Usage: voxtrel-export [--vcard | --csv | --abook] [--force] LISTNAME [FILE]\n"
    "Writes the telephone list LISTNAME.lst of the current directory (or the folder\n"
    "VOXTREL_DIR names) as vCard 3.0\n"
    "(the default), CSV or an abook address book, in UTF-8, to FILE or to standard\n"
    "output.\n"
    "  --force        replace an existing FILE\n";

// The rest of --help: what it reads and writes, and where problems go.
constexpr const char* kHelpDetails =
    "  --vcard        vCard 3.0 (the default)\n"
    "  --csv          CSV with a header row\n"
    "  --abook        the address book file of abook\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Files: LISTNAME.lst and, for the macros, vxtr.cnf in the lists' folder are\n"
    "read; FILE is written (\"-\" or none: standard output).\n"
    "Environment: VOXTREL_DIR the lists' folder (default: the current directory),\n"
    "as for voxtrel; LANG, LC_ALL, LC_CTYPE the character set of the messages.\n"
    "Exit status: 0 written, 1 nothing written (the reason on standard error),\n"
    "2 a wrong command line.\n"
    "\n";

struct ExportRequest {
  ExportFormat format = ExportFormat::VCard;
  bool force = false;
  std::string listName;
  std::string file;  // empty or "-": standard output
};

// The request is set only when the whole command line was accepted; otherwise help, version or
// problem tells the caller what to answer.
struct ParsedExport {
  std::optional<ExportRequest> request;
  std::string problem;
  bool help = false;
  bool version = false;
};

ParsedExport ParseExportArguments(const std::vector<std::string>& args) {
  ParsedExport parsed;
  ExportRequest request;
  std::vector<std::string> words;
  for (const std::string& arg : args) {
    // A lone "-" is too short to be an option, so it counts as a word and can stand for standard
    // output as FILE.
    if (arg.size() < 2 || arg[0] != '-') words.push_back(arg);
    else if (arg == "--help") parsed.help = true;
    else if (arg == "--version") parsed.version = true;
    else if (arg == "--csv") request.format = ExportFormat::Csv;
    else if (arg == "--vcard") request.format = ExportFormat::VCard;
    else if (arg == "--abook") request.format = ExportFormat::Abook;
    else if (arg == "--force") request.force = true;
    else parsed.problem = "unknown option " + arg;
    // Parsing ends at the first of these: "--help --bogus" shows the help, "--bogus --help"
    // reports the unknown option. Format options don't end it, so the last one given wins.
    if (parsed.help || parsed.version || !parsed.problem.empty()) return parsed;
  }
  if (words.empty() || words.size() > 2) {
    parsed.problem = "give the list's name and, if you like, a file to write";
    return parsed;
  }
  request.listName = words[0];
  if (words.size() == 2) request.file = words[1];
  parsed.request = request;
  return parsed;
}

// Hands the status back so that a caller can report and leave in one return statement.
int Fail(std::ostream& err, const std::string& why, int status = 1) {
  err << "voxtrel-export: " << why << "\n";
  return status;
}

// Whether the output would be the list itself: the same file, or the same
// name in the same folder without regard to case (as the program reads it).
bool IsTheList(const fs::path& target, const fs::path& listPath) {
  const FileIdentity out = IdentityOf(target);
  const FileIdentity in = IdentityOf(listPath);
  // One file under two names, such as a hard link, has the same device and inode though the paths
  // differ.
  if (out.exists && in.exists && out.device == in.device && out.inode == in.inode) return true;
  std::error_code ec;
  // The weak form also resolves a path whose last parts don't exist yet. On an error it gives an
  // empty path instead of throwing.
  const fs::path outDir = fs::weakly_canonical(DirectoryOf(target), ec);
  const fs::path inDir = fs::weakly_canonical(DirectoryOf(listPath), ec);
  // With the same folder, "FRIENDS.LST" counts as "friends.lst" even where no file of the first
  // name exists.
  return outDir == inDir &&
         EqualsIgnoringCase(target.filename().string(), listPath.filename().string());
}

// Returns 2 only for a name that cannot be a list's; the later failures return 1.
int Export(const ExportRequest& request, const CommandFolders& folders, CommandOutput output) {
  std::ostream& out = output.out;
  std::ostream& err = output.err;
  const fs::path& dir = folders.lists;
  std::optional<std::string> argument = ListBaseNameArgument(request.listName);
  if (!argument) return Fail(err, "\"" + request.listName + "\" cannot name a list", 2);
  const std::string& baseName = *argument;
  const fs::path listPath = ListFilePath(baseName, dir);
  // Held to the end: the list is not read while a Voxtrel may be saving it.
  const LockHolderFile lock = LockList(baseName, dir);
  // Only these two states stop the export; with any other the list is read.
  if (lock.state() == LockHolderFile::State::HeldByOther ||
      lock.state() == LockHolderFile::State::Blocked)
    return Fail(err,
                listPath.filename().string() + " is " + InUseByText(lock) + "; nothing written");
  // The system's own reason when the list cannot be read at all.
  if (InputRead probe = ReadInputFile(listPath); probe.error) {
    return Fail(err, listPath.filename().string() + ": " + probe.error.message());
  }
  PhoneList list;
  list.baseName = baseName;
  // The probe above has already reported a system error with its reason, so this message speaks of
  // the content.
  if (ReadPhoneList(list, dir) != ListRead::Read) {
    return Fail(err, listPath.filename().string() + " cannot be read as a telephone list");
  }
  // A notice, not a failure: the export goes on and can still return 0.
  if (list.recordsPastLimitAt) {
    err << "voxtrel-export: " << listPath.filename().string() << " holds more than " << kEntryLimit
        << " entries; the first " << kEntryLimit << " are written\n";
  }
  // The macros expand the numbers others dial.
  Settings settings;
  // Settings that cannot be loaded don't stop the export; ExportList then gets a null pointer in
  // their place.
  const bool haveSettings = LoadSettings(settings, dir);
  const ExportedList exported =
      ExportList(list, request.format, haveSettings ? &settings : nullptr);
  // Warnings go to standard error, which keeps standard output to the exported text when it is
  // piped on.
  for (const std::string& warning : exported.warnings) err << "voxtrel-export: " << warning << "\n";
  const std::string& bytes = exported.text;
  if (request.file.empty() || request.file == "-") {
    // The flush brings out a write error, such as a full disk, before the stream is tested;
    // without it the command could return 0 with text still buffered.
    out << bytes << std::flush;
    if (out) return 0;
    // Copied first, because building the message may change errno. Zero means no reason is known,
    // and none is added.
    const int error = errno;  // what the failed write left
    return Fail(err, "cannot write standard output" +
                         (error ? ": " + std::generic_category().message(error) : std::string()));
  }
  // A relative FILE is taken from the files folder; an absolute one replaces that folder
  // altogether, as the path operator does.
  const fs::path target = folders.files / request.file;
  // Tested before the --force check, so that --force cannot replace the list with its own export.
  if (IsTheList(target, listPath))
    return Fail(err, request.file + " is the list itself; nothing written");
  // A query that fails counts as "not a folder" here and leaves the outcome to the steps below.
  if (std::error_code ignored; fs::is_directory(target, ignored)) {
    return Fail(err,
                request.file + ": " + std::make_error_code(std::errc::is_a_directory).message());
  }
  if (fs::exists(target) && !request.force) {
    return Fail(err, request.file + " already exists: --force replaces it");
  }
  try {
    // The mode is rw-r--r--: the owner may write, everyone may read.
    WriteFileSafely(target, bytes,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read);
  } catch (const RuntimeFailure& error) {
    return Fail(err, request.file + ": " + error.reason());
  } catch (const std::system_error& error) {  // from the file system library
    return Fail(err, request.file + ": " + error.code().message());
  }
  return 0;
}

}  // namespace

int RunExport(const std::vector<std::string>& args, const fs::path& dir, std::ostream& out,
              std::ostream& err) {
  // One folder serves both for finding the list and for resolving FILE.
  return RunExport(args, CommandFolders{dir, dir}, out, err);
}

int RunExport(const std::vector<std::string>& args, const CommandFolders& folders,
              std::ostream& out, std::ostream& err) {
  ParsedExport parsed = ParseExportArguments(args);
  // Help is tested before the missing request, since asking for help or the version leaves the
  // request unset too.
  if (parsed.help) {
    out << kUsage << kHelpDetails << HelpTrailerOf("voxtrel-export");
    return 0;
  }
  if (parsed.version) {
    out << VersionReportOf("voxtrel-export");
    return 0;
  }
  // Neither help nor version was asked for, so problem holds the reason. Both it and the usage go
  // to standard error, leaving standard output empty.
  if (!parsed.request) {
    err << "voxtrel-export: " << parsed.problem << "\n" << kUsage;
    return 2;
  }
  return Export(*parsed.request, folders, CommandOutput{out, err});
}

}  // namespace vox
