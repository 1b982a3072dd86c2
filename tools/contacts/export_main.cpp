// voxtrel-export: a telephone list of the current directory as vCard 3.0, CSV
// or an abook address book. See voxtrel-export(1).

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "contacts/command_folders.h"
#include "contacts/export_command.h"
#include "core/program_texts.h"

int main(int argc, char** argv) {
  try {
    // The list in the folder VOXTREL_DIR names, as for voxtrel; FILE named
    // from the current directory.
    const vox::ListFolderChoice lists = vox::ListFolderOf(std::getenv("VOXTREL_DIR"));
    if (lists.problem && !vox::AsksForInfo(argc, argv)) {
      std::cerr << "voxtrel-export: " << *lists.problem << "\n";
      return 1;
    }
    int status = vox::RunExport(std::vector<std::string>(argv + 1, argv + argc),
                                vox::CommandFolders{lists.folder, "."}, std::cout, std::cerr);
    // What went to standard output has to have arrived (a full disk, >/dev/full);
    // a failed export has told its reason already.
    if (status == 0 && !vox::FinishStandardOutput("voxtrel-export")) return 1;
    return status;
  } catch (const std::exception& e) {
    std::cerr << "voxtrel-export: " << e.what() << "\n";
    return 1;
  }
}
