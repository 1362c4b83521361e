#pragma once

// Writing a report document to files: Excel workbooks (.xlsx) and Rich Text
// (.rtf); PDF files are painted from the document's page layout
// (pagelayout.h), the one the caller also counts and shows pages from. Each
// raises ReportError naming the file when it cannot be written.

#include "pagelayout.h"
#include "reportdocument.h"

namespace chemodesk::reportengine {

void writeExcel(const ReportDocument &document, const QString &path);
void writeRtf(const ReportDocument &document, const QString &path);
void writePdf(const PageLayout &layout, const QString &title, const QString &path);

// A text as it stands in an RTF body.
QByteArray rtfText(const QString &text);

} // namespace chemodesk::reportengine
