#pragma once
// The colours a note can take, as stored (0x00BBGGRR), and how a note shows
// them: the stored standard colours are strong, so the note paints a soft
// tint of each, and its drag strip a shade of that tint.

#include <QColor>
#include <QList>
#include <QString>

namespace velmora {

struct NoteColor {
    QString name;   // "Blue", ... as the actions are called
    int colorRef;   // the value stored in Notes.Color
};

// Blue, Green, Fuchsia, Yellow, White, Red, Silver, Aqua.
const QList<NoteColor>& NoteColors();
// A new note's colour: the desktop's tooltip background.
int NewNoteColorRef();
// The colour a note with the stored colour is painted in.
QColor NotePaintColor(int colorRef);
// darker by units in each channel (never below 0): the drag strip is 28
// units darker than the note while the note is active, 56 while it is not.
QColor NoteShade(const QColor& color, int units);

} // namespace velmora
