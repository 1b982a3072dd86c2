// voxtrel-export: a telephone list of the current directory as vCard 4.0 or
// CSV. See voxtrel-export(1).

#include <iostream>
#include <string>
#include <vector>

#include "contacts/export_command.h"

int main(int argc, char** argv) {
  try {
    return vox::RunExport(std::vector<std::string>(argv + 1, argv + argc), ".", std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "voxtrel-export: " << e.what() << "\n";
    return 1;
  }
}
