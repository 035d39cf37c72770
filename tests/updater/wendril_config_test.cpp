/*
 * Reads small JSON texts into a WendrilConfig and checks what comes out: which app versions a
 * server fits, which key fills which member, and which exception a bad document raises. The last
 * test is about state shared by the whole process instead: the manager keeps the configuration
 * from its first read, so a loader has to be set before that read.
 */
#include <gmock/gmock.h>

#include "resources/app_updater_config.h"
#include "resources/version_exceptions.h"
#include "updater/records/wendril_config.h"

namespace {

using namespace Tessaroc;
using namespace Tessaroc::AppUpdaterLib::Runtime;
using testing::ElementsAre;
using testing::ThrowsMessage;

// Both top-level keys are needed, as the reader refuses a document without either. The server is
// returned by value because the parsed config is a temporary that ends with this statement.
WendrilConfig::Server ServerOf(const std::string& json) {
  return WendrilConfig::ReadFromJson(R"({"_meta_auto_gen_": {}, "servers": [)" + json + "]}").ServersData.Servers.at(0);
}

// The minimum is inclusive and the maximum exclusive: between 1.2.0 and 1.2.5, version 1.2.4 fits
// and 1.2.5 does not. If the minimum is empty or not a string, the maximum is not applied either,
// so 2.0.0 fits despite a maximum of 1.0.0.
TEST(WendrilConfigTest, AServerTakesItsMinimumButNotItsMaximum) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {R"({})", "0.0.0", true},
      {R"({"version_min": "1.2.5"})", "1.2.5", true},
      {R"({"version_min": "1.2.5"})", "1.2.4", false},
      {R"({"version_min": "1.2.0", "version_max": "1.2.5"})", "1.2.5", false},
      {R"({"version_min": "1.2.0", "version_max": "1.2.5"})", "1.2.4", true},
      // By number, part by part.
      {R"({"version_min": "1.9.0", "version_max": "1.10.0"})", "1.9.12", true},
      {R"({"version_min": "", "version_max": "1.0.0"})", "2.0.0", true},
      {R"({"version_min": 1, "version_max": "1.0.0"})", "2.0.0", true},
  };
  for (const auto& [server, version, fits] : cases) {
    EXPECT_EQ(ServerOf(server).CanBeUseForVersion(version), fits) << server << " " << version;
  }
  // A bad bound is found when it is compared, not when it is read.
  const WendrilConfig::Server bad = ServerOf(R"({"version_min": "x"})");
  EXPECT_THROW(bad.CanBeUseForVersion("1.0.0"), Exceptions::InvalidVersionStringException);
  // The version asked about is checked even when the server sets no bounds, and two parts are too
  // few.
  EXPECT_THROW(ServerOf("{}").CanBeUseForVersion("1.0"), Exceptions::InvalidVersionStringException);
}

TEST(WendrilConfigTest, ReadsEachKeyWhereItStands) {
  const WendrilConfig config = WendrilConfig::ReadFromJson(R"({
    "_meta_auto_gen_": {"id": "w9"},
    "update_info": {"version": "2.0.0", "url_store": "store", "display_per_day": 3, "title_desc": 7},
    "servers": [
      {"branch": "main", "url": "u1", "fallback": ["f1", "f2"], "maintenance": true,
       "maintenance_url_pattern": "p", "force_update": true},
      {"branch": "next"}]})");
  EXPECT_EQ(config.MetaData.wendrilId, "w9");
  EXPECT_EQ(config.UpdateData.Versoin, "2.0.0");
  EXPECT_EQ(config.UpdateData.AppStoreUrl, "store");
  EXPECT_EQ(config.UpdateData.PackageUrl, "");
  EXPECT_EQ(config.UpdateData.TitleDesc, "");  // Not a string.
  EXPECT_EQ(config.UpdateData.DisplayPerDay, 3);
  ASSERT_EQ(config.ServersData.Servers.size(), 2u);
  const WendrilConfig::Server& first = config.ServersData.Servers[0];
  EXPECT_EQ(first.Name, "main");
  EXPECT_EQ(first.Url, "u1");
  EXPECT_THAT(first.FallbackUrlList, ElementsAre("f1", "f2"));
  EXPECT_TRUE(first.MaintenanceInfo.IsOpen);
  EXPECT_EQ(first.MaintenanceInfo.UrlPattern, "p");
  EXPECT_TRUE(first.MaintenanceInfo.ForceUpdate);
  // Maintenance keys that are absent read as false, so a server is open for use unless its entry
  // says otherwise.
  const WendrilConfig::Server& second = config.ServersData.Servers[1];
  EXPECT_EQ(second.Name, "next");
  EXPECT_FALSE(second.MaintenanceInfo.IsOpen);
  EXPECT_FALSE(second.MaintenanceInfo.ForceUpdate);

  // update_info may be missing altogether, which leaves empty strings and zero.
  const WendrilConfig bare = WendrilConfig::ReadFromJson(R"({"_meta_auto_gen_": {}, "servers": []})");
  EXPECT_EQ(bare.UpdateData.AppStoreUrl, "");
  EXPECT_EQ(bare.UpdateData.DisplayPerDay, 0);
  EXPECT_EQ(bare.MetaData.wendrilId, "");
}

TEST(WendrilConfigTest, ABadDocumentNamesTheArgument) {
  EXPECT_THROW(WendrilConfig::ReadFromJson(""), ArgumentNullError);
  for (const char* json : {"{", "[]", R"({"servers": []})", R"({"_meta_auto_gen_": {}})"}) {
    // The whole message has to match, so "json" does not accept "jsonObject". The first stands for
    // a broken text, a wrong root or a missing key, the second for servers of the wrong type.
    EXPECT_THAT([&] { WendrilConfig::ReadFromJson(json); }, ThrowsMessage<ArgumentError>("json")) << json;
  }
  EXPECT_THAT([] { WendrilConfig::ReadFromJson(R"({"_meta_auto_gen_": {}, "servers": {}})"); },
              ThrowsMessage<ArgumentError>("jsonObject"));
}

TEST(AppUpdaterConfigTest, TheFirstReadFixesTheConfigurationForTheProcess) {
  struct Loader : IAppUpdaterConfigLoader {
    explicit Loader(std::string url) : url(std::move(url)) {}
    AppUpdaterConfig Load() override {
      ++loads;
      return {.cdnUrl = url};
    }
    std::string url;
    int loads = 0;
  };
  const auto first = std::make_shared<Loader>("first");
  const auto later = std::make_shared<Loader>("later");
  // This relies on no earlier read in the same process, since a configuration that is already
  // fixed would not come from this loader.
  AppUpdaterConfigManager::SetCustomLoader(first);
  const AppUpdaterConfig& read = AppUpdaterConfigManager::AppUpdaterConfig();
  EXPECT_EQ(read.cdnUrl, "first");
  AppUpdaterConfigManager::SetCustomLoader(later);
  // Comparing addresses shows that callers may hold on to the reference: a later loader does not
  // replace the object behind it.
  EXPECT_EQ(&AppUpdaterConfigManager::AppUpdaterConfig(), &read);
  EXPECT_EQ(AppUpdaterConfigManager::AppUpdaterConfig().cdnUrl, "first");
  EXPECT_EQ(first->loads, 1);
  EXPECT_EQ(later->loads, 0);
}

}  // namespace
