// The host's URID map for an LV2 plug-in and its UI: each URI numbered in
// the order it is first asked for.
#pragma once

#include <lv2/urid/urid.h>

#include <map>
#include <string>

class Lv2UridMap {
public:
    Lv2UridMap() : feature_{&ids_, &Lv2UridMap::map} {}
    Lv2UridMap(const Lv2UridMap&) = delete;
    Lv2UridMap& operator=(const Lv2UridMap&) = delete;

    LV2_URID_Map* feature() { return &feature_; }
    LV2_URID id(const char* uri) { return map(&ids_, uri); }

private:
    static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri) {
        auto& ids = *static_cast<std::map<std::string, LV2_URID>*>(handle);
        return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
    }

    std::map<std::string, LV2_URID> ids_;
    LV2_URID_Map feature_;
};
