// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Windows-1251, the series file's text encoding, by the system's own
// converter: Qt's on Linux, MultiByteToWideChar and WideCharToMultiByte with
// code page 1251 on Windows, whose Qt has no such codec. Safe on any thread.

// The text of the bytes; a byte without a character decodes as the
// converter's replacement.
QString DecodeWindows1251(QByteArrayView bytes);

// The bytes of the text, or nothing when a character has no Windows-1251 byte.
std::optional<QByteArray> EncodeWindows1251(QStringView text);
