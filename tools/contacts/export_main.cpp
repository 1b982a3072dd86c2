// voxtrel-export: a telephone list of the current directory as vCard 3.0, CSV
// or an abook address book. See voxtrel-export(1).

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "contacts/command_folders.h"
#include "contacts/export_command.h"
#include "contacts/locale_messages.h"
#include "core/program_texts.h"
#include "platform/text/charset_conversion.h"

int main(int argc, char** argv) {
  // Only the character set, for the messages.
  std::setlocale(LC_CTYPE, "");
  vox::LocaleMessages err(std::cerr, vox::LocaleCharset());
  try {
    // The list in the folder VOXTREL_DIR names, as for voxtrel; FILE named
    // from the current directory.
    const vox::ListFolderChoice lists = vox::ListFolderOf(std::getenv("VOXTREL_DIR"));
    if (lists.problem && !vox::AsksForInfo(argc, argv)) {
      err << "voxtrel-export: " << *lists.problem << "\n";
      return 1;
    }
    int status = vox::RunExport(std::vector<std::string>(argv + 1, argv + argc),
                                vox::CommandFolders{lists.folder, "."}, std::cout, err);
    // What went to standard output has to have arrived (a full disk, >/dev/full);
    // a failed export has told its reason already.
    if (status == 0 && !vox::FinishStandardOutput("voxtrel-export")) return 1;
    return status;
  } catch (const std::exception& e) {
    err << "voxtrel-export: " << e.what() << "\n";
    return 1;
  }
}
