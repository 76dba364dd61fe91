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
        if (!effect_) return false;
        const EffectDescription& description = effect_->description();
        parameters_ = description.parameters.size();
        presets_ = description.presets();
        // The list needs two programs at least (its parameter steps between
        // them), and the first parameter's value for each.
        if (parameters_ == 0 || presets_.size() < 2) return false;
        // Ties at one frame: a program first, so that a value given with it
        // wins.
        ourIds_.push_back(ambivell_vst3::kProgramId);
        ourIds_.push_back(ambivell_vst3::kBypassId);
        for (size_t k = 0; k < parameters_; ++k)
            ourIds_.push_back(ambivell_vst3::effectParameterId(static_cast<int>(k)));
    } catch (...) {
        effect_.reset();
        return false;
    }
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
