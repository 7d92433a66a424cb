// The auto232 link device: nothing is ever created under /dev, while a file
// the user names elsewhere is created and written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/printer_port.h"

namespace fs = std::filesystem;

namespace {

class PrinterPort : public testing::Test {
 protected:
  void TearDown() override { reset_printer_port(); }
};

TEST_F(PrinterPort, NothingIsCreatedUnderDev) {
  const std::string name = "vorlan_no_link_" + std::to_string(getpid());
  const std::string paths[] = {
      "/dev/" + name,
      "/dev/../dev/" + name,
      "//dev/" + name,
      "/tmp/../dev/" + name,
  };
  for (const std::string& path : paths) {
    EXPECT_FALSE(open_printer_port(path.c_str())) << path;
    EXPECT_FALSE(printer_port_open()) << path;
    std::error_code ec;
    EXPECT_FALSE(fs::exists("/dev/" + name, ec)) << path;
    fs::remove("/dev/" + name, ec);  // should the check above have failed
  }
  // A link elsewhere that points into /dev is not followed to create there.
  const fs::path link = fs::temp_directory_path() / (name + "_link");
  fs::create_symlink("/dev/" + name, link);
  EXPECT_FALSE(open_printer_port(link.c_str()));
  std::error_code ec;
  EXPECT_FALSE(fs::exists("/dev/" + name, ec));
  fs::remove("/dev/" + name, ec);
  fs::remove(link);
}

TEST_F(PrinterPort, AnExistingDeviceAndANamedFileOpen) {
  EXPECT_TRUE(open_printer_port("/dev/null"));
  EXPECT_TRUE(printer_port_open());
  const fs::path file = fs::temp_directory_path() / ("vorlan_link_" + std::to_string(getpid()));
  fs::remove(file);
  ASSERT_TRUE(open_printer_port(file.c_str()));
  printer_port_write(" e2-e4\n");
  close_printer_port();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), " e2-e4\n");
  fs::remove(file);
}

}  // namespace
