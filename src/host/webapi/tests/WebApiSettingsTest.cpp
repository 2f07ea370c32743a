#include "host/webapi/PropertyMaps.h"
#include "host/webapi/WebApiAddress.h"

#include "platform/tests/testsupport/TempFolder.h"
#include "platform/tests/testsupport/TestData.h"

#include <gtest/gtest.h>

namespace host::webapi {
namespace {

/// A map file of the tests' data copied to a temporary folder, where the reader can open it.
class MapFile {
 public:
  explicit MapFile(const std::string& name) : path_((folder_ / name).string()) {
    platform::testing::WriteFile(path_,
                                 platform::testing::TestData("src/host/webapi/tests/data/" + name));
  }
  const std::string& path() const { return path_; }

 private:
  platform::testing::TempFolder folder_;
  std::string path_;
};

std::string Read(const std::string& url) {
  try {
    const WebApiAddress address = ParseWebApiAddress(url);
    return address.Origin() + " " + address.path + " " + address.FolderName();
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
}

TEST(WebApiSettingsTest, AnAddressIsTheServersBaseUpToTheDash) {
  EXPECT_EQ("https://erp.example:443 /Sage300WebApi/v1.0/-/ erp.example",
            Read("https://erp.example/Sage300WebApi/v1.0/-/"));
  EXPECT_EQ("http://127.0.0.1:8080 /Sage300WebApi/v1.0/-/ 127.0.0.1_8080",
            Read("HTTP://127.0.0.1:8080/Sage300WebApi/v1.0/-"));
  EXPECT_EQ("http://[::1]:80 /x/-/ ___1_", Read("http://[::1]/x/-/"));
  const std::string refused = "The Web API address ";
  EXPECT_EQ(refused + "\"ftp://erp/-/\" must start with http:// or https://.",
            Read("ftp://erp/-/"));
  EXPECT_EQ(refused +
                "\"https://admin:secret@erp/-/\" must not hold a user or password; the sign-on "
                "asks for them.",
            Read("https://admin:secret@erp/-/"));
  EXPECT_EQ(refused + "\"http://erp:99999/-/\" has a port that is not a number from 1 to 65535.",
            Read("http://erp:99999/-/"));
  EXPECT_EQ(refused + "\"http://erp/-/?x=1\" must end at its path, without a query or fragment.",
            Read("http://erp/-/?x=1"));
  EXPECT_EQ(refused +
                "\"http://erp/Sage300WebApi/v1.0/\" must end with the \"/-/\" that precedes the "
                "company, as in https://erp.example/Sage300WebApi/v1.0/-/.",
            Read("http://erp/Sage300WebApi/v1.0/"));
}

TEST(WebApiSettingsTest, AMapFileRenamesEntitySetsCollectionsAndProperties) {
  const PropertyMaps maps(ReadMapFile(MapFile("server.map").path()));
  const EntityMap& customers = *maps.OfView("AR0024");
  EXPECT_EQ("Customers", customers.entitySet);
  EXPECT_EQ("CustomerGroupCode", customers.Property(3));
  EXPECT_EQ("TaxGroup", customers.Property(38)) << "published";
  EXPECT_EQ("ShortName", customers.Property(2)) << "by the naming rule";
  size_t rows = 0;
  const EntityMap& items = *maps.OfDetail("AR0011", rows);
  EXPECT_EQ("TaxRows", items.details[rows].collection);
  EXPECT_EQ("TaxClassCode", items.details[rows].properties[2]);
  EXPECT_FALSE(maps.Overrides().multicurrency);
  EXPECT_TRUE(maps.Overrides().recurringChargesByCustomer);
}

TEST(WebApiSettingsTest, AFaultyMapFileIsRefusedWithEveryProblemOnItsLine) {
  const MapFile map("faulty.map");
  const std::string& file = map.path();
  try {
    ReadMapFile(file);
    ADD_FAILURE() << "a faulty map file was taken";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(file + ":5: view AR0024 has no field NOSUCH.\n" + file +
                  ":6: \"Customer Number\" is not a property name.\n" + file +
                  ":8: EntitySet is not given for a detail view.\n" + file +
                  ":9: [AR9999] is no view the program reads through the Web API, nor "
                  "[Options].\n" +
                  file + ":11: Multicurrency is Yes or No.\n" + file +
                  ":12: [Options] takes Multicurrency and RecurringChargesByCustomer, not "
                  "Colour.\n" +
                  file + ":13: section [AR0024] is given twice.",
              error.what());
  }
}

}  // namespace
}  // namespace host::webapi
