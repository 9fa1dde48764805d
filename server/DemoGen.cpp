// Writes the demo data set to the file named on the command line (the
// shipped server/demo/RoroDuro.xml is this program's output).
#include <cstdio>

#include "platform/core/Exceptions.h"
#include "server/DemoData.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rorodurodemo FILE.xml\n");
    return 2;
  }
  try {
    roro::SaveAdminData(roro::MakeDemoData(), argv[1]);
  } catch (const plat::Exception& e) {
    std::fprintf(stderr, "rorodurodemo: %s\n", e.what());
    return 1;
  }
  return 0;
}
