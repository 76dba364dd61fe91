// The instance itself: its making and ending, its reference count, which
// face answers which interface, and the component's initialize/terminate.
#include <cstring>
#include <new>

#include "formats/vst3/utf16_text.h"
#include "formats/vst3/vst3_plugin.h"

using namespace vst3;

Vst3Plugin* Vst3Plugin::create() {
    auto* plugin = new (std::nothrow) Vst3Plugin();
    if (!plugin) return nullptr;
    if (!plugin->open()) {
        delete plugin;
        return nullptr;
    }
    return plugin;
}

Vst3Plugin::Vst3Plugin()
    : component_{&kComponentTable, this},
      processor_{&kProcessorTable, this},
      controller_{&kControllerTable, this},
      units_{&kUnitInfoTable, this} {}

Vst3Plugin::~Vst3Plugin() {
    // The effect first: closing it may still tell its listener (us) of edits.
    effect_.reset();
    setComponentHandler(nullptr);
    if (context_) context_->vtbl->release(context_);
}

bool Vst3Plugin::open() {
    try {
        effect_ = HostedEffect::create(this);
        if (!effect_ || effect_->programCount() < kPrograms) return false;
        // Nothing processes yet, so reading every program is safe here.
        const auto programs = effect_->readPrograms();
        for (int i = 0; i < kPrograms; ++i) {
            copyCut(programNames_[i], sizeof programNames_[i], programs[i].name.c_str());
            programGains_[i] = programs[i].value;
        }
    } catch (...) {
        effect_.reset();
        return false;
    }
    effect_->setProgram(0);
    return true;
}

tresult Vst3Plugin::queryInterface(const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    Face* face = nullptr;
    if (sameUid(iid, iid::FUnknown) || sameUid(iid, iid::IPluginBase) || sameUid(iid, iid::IComponent))
        face = &component_;
    else if (sameUid(iid, iid::IAudioProcessor))
        face = &processor_;
    else if (sameUid(iid, iid::IEditController))
        face = &controller_;
    else if (sameUid(iid, iid::IUnitInfo))
        face = &units_;
    if (!face) {
        *obj = nullptr;
        return kNoInterface;
    }
    addRef();
    *obj = face;
    return kResultOk;
}

uint32_t Vst3Plugin::addRef() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t Vst3Plugin::release() {
    uint32_t count = references_.load(std::memory_order_relaxed);
    // One release too many is ignored, not wrapped round.
    while (count > 0 && !references_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
    }
    if (count == 1) delete this;
    return count > 0 ? count - 1 : 0;
}

tresult Vst3Plugin::initialize(FUnknown* context) {
    // A second initialize (the controller's face, or a repeat) keeps the
    // first context.
    if (context && !context_) {
        context->vtbl->addRef(context);
        context_ = context;
    }
    return kResultOk;
}

tresult Vst3Plugin::terminate() {
    setActive(false);
    if (handler_) {
        handler_->vtbl->release(handler_);
        handler_ = nullptr;
    }
    if (context_) {
        context_->vtbl->release(context_);
        context_ = nullptr;
    }
    return kResultOk;
}

bool Vst3Plugin::claimEditor(Vst3View* view) {
    if (editorView_ && editorView_ != view) return false;
    editorView_ = view;
    return true;
}

void Vst3Plugin::releaseEditor(Vst3View* view) {
    if (editorView_ == view) editorView_ = nullptr;
}
