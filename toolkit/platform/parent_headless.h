/* The parent "window" of the headless platform: a plain record that a test
   passes to effEditOpen instead of a system window. Through it the test
   queues input for the editor's next idle, scripts what the pointer polls of
   a drag answer, drives a virtual clock and reads back what the editor's
   window showed. Plain C, so that tests and the library share it as data. */
#ifndef AMBIVELL_HEADLESS_PARENT_H
#define AMBIVELL_HEADLESS_PARENT_H

#include <stdint.h>

#define AMBIVELL_HEADLESS_MAGIC 0x416d4864u /* "AmHd" */

enum { kHeadlessMaxEvents = 64, kHeadlessMaxPointers = 256 };

/* Event types, as the platform interface numbers them. */
enum { kHeadlessMouseDown = 0, kHeadlessMouseUp = 1, kHeadlessMouseMove = 2, kHeadlessKeyDown = 3, kHeadlessKeyUp = 4 };

typedef struct AmbivellHeadlessEvent {
    int type;
    int x;
    int y;
    int buttons; /* 1 left, 2 middle, 4 right, 8 Shift, 16 Control, 32 Alt */
    /* Keys, in the toolkit's values (toolkit/cinput.h): the character, the
       virtual key (1 left, 2 up, 3 right, 4 down, else 0) and the modifiers
       as in buttons. */
    int character;
    int virtualKey;
    int modifiers;
} AmbivellHeadlessEvent;

typedef struct AmbivellHeadlessPointer {
    int x;
    int y;
    int buttons;
} AmbivellHeadlessPointer;

typedef struct AmbivellHeadlessParent {
    uint32_t magic;   /* AMBIVELL_HEADLESS_MAGIC, or no window is made */
    int refuseWindow; /* nonzero: making a window fails, as in a dead parent */

    /* Input the editor takes, in order, when it idles. */
    AmbivellHeadlessEvent events[kHeadlessMaxEvents];
    int eventCount;
    int eventsTaken;

    /* Answers to the pointer polls of a drag, in turn. Once they are used up
       the pointer stays where it was with nothing held, so a drag ends. */
    AmbivellHeadlessPointer pointers[kHeadlessMaxPointers];
    int pointerCount;
    int pointersTaken;

    /* The virtual clock in milliseconds; sleeping advances it. */
    uint32_t milliseconds;
    uint32_t sleptMilliseconds;

    /* The window's pixels as last presented (0x00RRGGBB, rows top-down,
       width pixels per row), copied into the test's buffer when it holds
       at least width * height pixels. */
    uint32_t* pixels;
    int pixelCapacity;
    int width;
    int height;

    int windowsOpen;    /* windows alive in this parent */
    int windowsMade;    /* windows made so far */
    int presentCount;   /* presents so far */
    int lastPresent[4]; /* left, top, right, bottom of the last present */

    /* The screen's dots per inch the system reports for this window, read
       when the editor opens and while it is open; 0 stands for 96. */
    int systemDpi;
} AmbivellHeadlessParent;

#endif
