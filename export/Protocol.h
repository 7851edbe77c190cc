// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "ChartInput.h"

#include <QMarginsF>

class QPageLayout;
class QPagedPaintDevice;

// What the protocol's header says of the series' file.
struct ProtocolSource {
    // The file's name as shown; empty for a series that belongs to no file.
    QString FileName;
    // When the file was last changed; invalid while the series is unsaved.
    QDateTime Modified;
};

// The file's name and its last change, for a series read from it unchanged.
ProtocolSource ProtocolSourceOfFile(const QString &path);

// The record of a series for the lab's files, on pages of the device's size
// and margins (a printer, its preview or a PDF writer). Every page starts with
// a header line: the file's name (or "без имени"), its last change, the number
// of readings and their least and greatest value; the first page then shows
// the chart across the page's width, as it stands at the last step that holds
// a reading, whatever the input's current step; a table follows of every step that holds
// a reading or a comment (step, time from the start, reading, comment), the
// comments wrapped, going on over as many pages as it needs; each page ends in
// "стр. N из M". The pages are laid out alike on every device: inside
// ProtocolMargins of the page, whatever margins the device was given. False
// when the device could not be painted on.
bool PaintProtocol(QPagedPaintDevice &device, const ProtocolSource &source, const ChartInput &input);

// The protocol's margins on a page, in millimetres: 15 on every side, or the
// page's unprintable margin where that is wider.
QMarginsF ProtocolMargins(const QPageLayout &page);

// The page a protocol PDF is written on: A4 portrait with 15 mm margins.
QPageLayout ProtocolPdfLayout();

// The protocol as a PDF, on ProtocolPdfLayout's pages unless told otherwise
// (a printer's page size and orientation, its margins as ProtocolMargins),
// the same bytes for the same input but for the creation date. Empty when it
// could not be made.
QByteArray ProtocolPdfBytes(const ProtocolSource &source, const ChartInput &input);
QByteArray ProtocolPdfBytes(const ProtocolSource &source, const ChartInput &input, const QPageLayout &layout);
