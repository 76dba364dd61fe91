/* The editor's bitmaps by resource identifier, for the resource script, the
   embedded lookup, the editor and the tests alike. Plain macros, so that the
   resource compiler reads them too. */
#ifndef AMBIVELL_BITMAP_IDS_H
#define AMBIVELL_BITMAP_IDS_H

#define AMBIVELL_PANEL_BITMAP 128
#define AMBIVELL_FADER_BODY_BITMAP 129
#define AMBIVELL_FADER_HANDLE_BITMAP 130

#endif
