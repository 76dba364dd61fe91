/*
 * Builds the event lists passed to a plug-in call and records what the plug-in pushes back. Each
 * list record carries its owner in ctx, from which the static callbacks recover the object, so
 * that object must stay at its address while the record is in use. Input events come out in the
 * order they were added, since nothing sorts them by time.
 */
#include "host/clap/clap_events.h"

#include <cstring>

InputEvents::InputEvents() : list_{this, count, get} {}

void InputEvents::addValue(uint32_t time, clap_id param, double value) {
    Slot slot;
    std::memset(&slot, 0, sizeof slot);
    slot.value.header = {sizeof(clap_event_param_value), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    slot.value.param_id = param;
    slot.value.cookie = nullptr;
    slot.value.note_id = -1;
    slot.value.port_index = -1;
    slot.value.channel = -1;
    slot.value.key = -1;
    slot.value.value = value;
    events_.push_back(slot);
}

void InputEvents::addRaw(const clap_event_header& header) {
    Slot slot;
    std::memset(&slot, 0, sizeof slot);
    // Only the header is stored; the rest of the slot stays zero, so a payload behind the header
    // is not carried along.
    slot.header = header;
    events_.push_back(slot);
}

uint32_t CLAP_ABI InputEvents::count(const clap_input_events* list) {
    return static_cast<uint32_t>(static_cast<const InputEvents*>(list->ctx)->events_.size());
}

const clap_event_header* CLAP_ABI InputEvents::get(const clap_input_events* list, uint32_t index) {
    const auto* self = static_cast<const InputEvents*>(list->ctx);
    // The pointer leads into the vector, so adding another event may invalidate it.
    return index < self->events_.size() ? &self->events_[index].header : nullptr;
}

OutputEvents::OutputEvents() : list_{this, push} {}

bool CLAP_ABI OutputEvents::push(const clap_output_events* list, const clap_event_header* event) {
    auto* self = static_cast<OutputEvents*>(list->ctx);
    if (!event || self->events.size() >= self->capacity) return false;
    // Events of other kinds keep CLAP_INVALID_ID and 0, so a test still sees their type and time.
    OutputEvent copy{event->type, event->time, CLAP_INVALID_ID, 0};
    if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_PARAM_VALUE &&
        event->size >= sizeof(clap_event_param_value)) {
        const auto* value = reinterpret_cast<const clap_event_param_value*>(event);
        copy.param = value->param_id;
        copy.value = value->value;
    } else if (event->space_id == CLAP_CORE_EVENT_SPACE_ID &&
               (event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END) &&
               event->size >= sizeof(clap_event_param_gesture)) {
        copy.param = reinterpret_cast<const clap_event_param_gesture*>(event)->param_id;
    }
    self->events.push_back(copy);
    return true;
}
