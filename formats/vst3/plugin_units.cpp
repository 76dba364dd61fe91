// IUnitInfo: one root unit with one program list, the effect's presets, so
// that hosts list them by name and choose them through the
// program-change parameter.
#include <cstring>

#include "formats/vst3/ambivell_ids.h"
#include "formats/vst3/utf16_text.h"
#include "formats/vst3/vst3_plugin.h"

using namespace vst3;
using ambivell_vst3::kFactoryListId;

namespace {

// Gets from the face back to the plugin object. References taken through this face count on the
// whole plugin, not on the face.
Vst3Plugin* self(IUnitInfo* face) { return Vst3Plugin::from(face); }

tresult VST3_CALL queryInterface(IUnitInfo* u, const TUID iid, void** obj) { return self(u)->queryInterface(iid, obj); }
uint32_t VST3_CALL addRef(IUnitInfo* u) { return self(u)->addRef(); }
uint32_t VST3_CALL release(IUnitInfo* u) { return self(u)->release(); }

int32_t VST3_CALL getUnitCount(IUnitInfo* /*u*/) { return 1; }

tresult VST3_CALL getUnitInfo(IUnitInfo* u, int32_t index, UnitInfo* info) {
    if (!info || index != 0) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->id = kRootUnit;
    info->parentUnitId = kNoParentUnit;
    toUtf16(info->name, 128, self(u)->unitName());
    // Ties the unit to the list that getProgramListInfo describes; the two IDs must stay the same.
    info->programListId = kFactoryListId;
    return kResultOk;
}

int32_t VST3_CALL getProgramListCount(IUnitInfo* /*u*/) { return 1; }

tresult VST3_CALL getProgramListInfo(IUnitInfo* u, int32_t index, ProgramListInfo* info) {
    if (!info || index != 0) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->id = kFactoryListId;
    toUtf16(info->name, 128, "Factory");
    // The same count sets the Program parameter's steps, so list index and parameter step name the
    // same program.
    info->programCount = self(u)->programCount();
    return kResultOk;
}

tresult VST3_CALL getProgramName(IUnitInfo* u, ProgramListID listId, int32_t index, String128 name) {
    // The index is checked here because programName answers a bad one with an empty string, which
    // the host could not tell from a real name.
    if (!name || listId != kFactoryListId || index < 0 || index >= self(u)->programCount()) return kInvalidArgument;
    toUtf16(name, 128, self(u)->programName(index));
    return kResultOk;
}

// Programs carry no attributes; the answer is the same for any list or index, and value is left
// untouched.
tresult VST3_CALL getProgramInfo(IUnitInfo* /*u*/, ProgramListID /*listId*/, int32_t /*index*/, FIDString /*attribute*/,
                                 String128 /*value*/) {
    return kResultFalse;
}

tresult VST3_CALL hasProgramPitchNames(IUnitInfo* /*u*/, ProgramListID /*listId*/, int32_t /*index*/) {
    return kResultFalse;
}

tresult VST3_CALL getProgramPitchName(IUnitInfo* /*u*/, ProgramListID /*listId*/, int32_t /*index*/, int16_t /*pitch*/,
                                      String128 /*name*/) {
    return kResultFalse;
}

UnitID VST3_CALL getSelectedUnit(IUnitInfo* /*u*/) { return kRootUnit; }

// With a single unit there is no selection to store, so choosing the root succeeds without
// changing anything.
tresult VST3_CALL selectUnit(IUnitInfo* /*u*/, UnitID id) { return id == kRootUnit ? kResultOk : kInvalidArgument; }

// Any bus and channel belongs to the root unit, so the arguments that name them are not looked at.
tresult VST3_CALL getUnitByBus(IUnitInfo* /*u*/, int32_t /*type*/, int32_t /*dir*/, int32_t /*bus*/,
                               int32_t /*channel*/, UnitID* unit) {
    if (!unit) return kInvalidArgument;
    *unit = kRootUnit;
    return kResultOk;
}

tresult VST3_CALL setUnitProgramData(IUnitInfo* /*u*/, int32_t /*listOrUnit*/, int32_t /*index*/, IBStream* /*data*/) {
    return kNotImplemented;
}

}  // namespace

// The entries are matched by position, so their order must follow the declaration of
// IUnitInfoVtbl. The plugin's constructor puts this table's address in its units_ face.
const IUnitInfoVtbl kUnitInfoTable = {
    queryInterface,
    addRef,
    release,
    getUnitCount,
    getUnitInfo,
    getProgramListCount,
    getProgramListInfo,
    getProgramName,
    getProgramInfo,
    hasProgramPitchNames,
    getProgramPitchName,
    getSelectedUnit,
    selectUnit,
    getUnitByBus,
    setUnitProgramData,
};

// The pointer is into the string held in presets_, so it lasts only as long as that entry is
// unchanged; callers copy the text at once. It is never null, which lets valueText pass it
// straight on.
const char* Vst3Plugin::programName(int index) const {
    return index >= 0 && index < programCount() ? presets_[static_cast<size_t>(index)].name.c_str() : "";
}
