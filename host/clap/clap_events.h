// Event lists as a host hands them to process and flush: parameter values
// in, and everything the plug-in pushes out, copied.
#pragma once

#include <cstdint>
#include <vector>

#include "abi/clap.h"

class InputEvents {
public:
    InputEvents();
    void addValue(uint32_t time, clap_id param, double value);
    // Any other event, as a host or another space may send it.
    void addRaw(const clap_event_header& header);
    const clap_input_events* list() const { return &list_; }
    size_t size() const { return events_.size(); }

private:
    static uint32_t CLAP_ABI count(const clap_input_events* list);
    static const clap_event_header* CLAP_ABI get(const clap_input_events* list, uint32_t index);
    // Each event in storage of its own (aligned for the largest).
    union Slot {
        clap_event_header header;
        clap_event_param_value value;
    };
    std::vector<Slot> events_;
    clap_input_events list_;
};

struct OutputEvent {
    uint16_t type;
    uint32_t time;
    clap_id param;
    double value;  // value events only
};

class OutputEvents {
public:
    OutputEvents();
    const clap_output_events* list() const { return &list_; }
    std::vector<OutputEvent> events;
    // Refuses pushes beyond this many, as a full host list does.
    size_t capacity = SIZE_MAX;

private:
    static bool CLAP_ABI push(const clap_output_events* list, const clap_event_header* event);
    clap_output_events list_;
};
