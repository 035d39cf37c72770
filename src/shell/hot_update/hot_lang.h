#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/scene/asset.h"

namespace Framework::Resource::HotUpdate {

/// The texts of the screens that are shown before the game's own are there.
class HotLang final : public Host::DataAsset {
 public:
  struct HotData {
    std::string _local;
    std::string _text;
    int _key = 0;

    void Describe(Host::Fields& fields);
  };

  /// In the locale of the settings, or else the default one. Throws KeyNotFoundError when there is neither.
  const std::string& GetText(int key);

  /// Adds the rows in order. Throws ArgumentError at a key's second row of one locale; the rows before it stay.
  void Init();

  void Describe(Host::Fields& fields) override;

  std::vector<HotData> _hotLang;

 private:
  std::map<std::pair<int, std::string>, std::string> m_textByKeyAndLocale;
};

}  // namespace Framework::Resource::HotUpdate
