#include "contacts/export_command.h"

#include <optional>
#include <system_error>

#include "contacts/list_argument.h"
#include "contacts/list_export.h"
#include "core/version_number.h"
#include "phonelist/phone_list.h"
#include "platform/safe_file.h"

namespace vox {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: voxtrel-export [--vcard | --csv] [--force] LISTNAME [FILE]\n"
    "Writes the telephone list LISTNAME.lst of the current directory as vCard 4.0\n"
    "(the default) or CSV, in UTF-8, to FILE or to standard output.\n"
    "  --force        replace an existing FILE\n";

struct ExportRequest {
  bool csv = false;
  bool force = false;
  std::string listName;
  std::string file;  // empty or "-": standard output
};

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
    if (arg.size() < 2 || arg[0] != '-') words.push_back(arg);
    else if (arg == "--help") parsed.help = true;
    else if (arg == "--version") parsed.version = true;
    else if (arg == "--csv") request.csv = true;
    else if (arg == "--vcard") request.csv = false;
    else if (arg == "--force") request.force = true;
    else parsed.problem = "unknown option " + arg;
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

int Fail(std::ostream& err, const std::string& why, int status = 1) {
  err << "voxtrel-export: " << why << "\n";
  return status;
}

int Export(const ExportRequest& request, const fs::path& dir, std::ostream& out, std::ostream& err) {
  std::optional<std::string> argument = ListBaseNameArgument(request.listName);
  if (!argument) return Fail(err, "\"" + request.listName + "\" cannot name a list", 2);
  const std::string& baseName = *argument;
  const fs::path listPath = ListFilePath(baseName, dir);
  if (!fs::exists(listPath)) return Fail(err, "there is no list " + listPath.filename().string());
  PhoneList list;
  list.baseName = baseName;
  if (ReadPhoneList(list, dir) != ListRead::Read) {
    return Fail(err, listPath.filename().string() + " cannot be read as a telephone list");
  }
  if (!list.recordsBeyondLimit.empty()) {
    err << "voxtrel-export: " << listPath.filename().string() << " holds more than " << kEntryLimit
        << " entries; the first " << kEntryLimit << " are written\n";
  }
  const std::string bytes = request.csv ? ListAsCsv(list) : ListAsVCards(list);
  if (request.file.empty() || request.file == "-") {
    out << bytes << std::flush;
    return out ? 0 : Fail(err, "standard output could not be written");
  }
  const fs::path target = dir / request.file;
  if (fs::exists(target) && !request.force) {
    return Fail(err, request.file + " already exists: --force replaces it");
  }
  try {
    WriteFileSafely(target, bytes, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read);
  } catch (const std::system_error& error) {
    return Fail(err, request.file + " could not be written: " + error.what());
  }
  return 0;
}

}  // namespace

int RunExport(const std::vector<std::string>& args, const fs::path& dir, std::ostream& out,
              std::ostream& err) {
  ParsedExport parsed = ParseExportArguments(args);
  if (parsed.help) {
    out << kUsage;
    return 0;
  }
  if (parsed.version) {
    out << "voxtrel-export " << kVersionText << "\n";
    return 0;
  }
  if (!parsed.request) {
    err << "voxtrel-export: " << parsed.problem << "\n" << kUsage;
    return 2;
  }
  return Export(*parsed.request, dir, out, err);
}

}  // namespace vox
