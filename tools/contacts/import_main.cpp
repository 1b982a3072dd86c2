// voxtrel-import: contact files (vCard, CSV, abook) into a telephone list in
// the current directory. See voxtrel-import(1).

#include <iostream>
#include <string>
#include <vector>

#include "contacts/import_command.h"

int main(int argc, char** argv) {
  try {
    return vox::RunImport(std::vector<std::string>(argv + 1, argv + argc), ".", std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "voxtrel-import: " << e.what() << "\n";
    return 1;
  }
}
