#include "pagelayout.h"

#include "valueformat.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace chemodesk::reportengine {

using platform::ReportError;

namespace {

constexpr double Padding = 2;
constexpr double FooterHeight = 14;
// A shaping takes about a kilobyte. The layout pass keeps at most this many at
// hand for texts that come again, and the pages keep at most this many for
// painting; a text past either is shaped again when needed, as drawText does.
constexpr qsizetype CachedShapes = 10'000;
constexpr int KeptShapes = 20'000;

int fontKey(const QFont &font)
{
    return font.pixelSize() * 4 + (font.bold() ? 2 : 0) + (font.italic() ? 1 : 0);
}

// A text drawText lays out as it stands: no character it would replace or
// break on (returns, tabs, new lines, length variants), none that elidedText
// would measure but a line leaves out (trailing spaces).
bool plain(const QString &text)
{
    if (text.isEmpty() || text.back().isSpace())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x9c || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

} // namespace

struct PageLayout::Shaped {
    Shaped(const QString &text, const QFont &font) : layout(text, font) {}
    QTextLayout layout;
    // The height of every line, as QFontMetricsF::boundingRect measures it.
    double height = 0;
    // The layout's lines are the ones drawText makes of the text (a plain text).
    bool paintable = false;
    // One line within the width: not elided, no word wider than the width,
    // and the same line unwrapped.
    bool oneLine = false;
    // Counted among the shapings the pages keep.
    mutable bool kept = false;
};

PageLayout::~PageLayout() = default;

std::shared_ptr<const PageLayout::Shaped> PageLayout::shape(const QString &text, const QFont &font,
                                                            double width, bool anywhere)
{
    const ShapeKey key{text, fontKey(font), width, anywhere};
    if (const auto found = shapes_.constFind(key); found != shapes_.cend())
        return *found;
    if (shapes_.size() >= CachedShapes)
        shapes_.clear();
    std::shared_ptr<const Shaped> &slot = shapes_[key];
    const QFontMetricsF metrics(font);
    auto s = std::make_shared<Shaped>(text, font);
    if (!plain(text)) {
        // Rare (a return or tab in a value): measured as before, painted by drawText.
        s->height =
            metrics
                .boundingRect(QRectF(0, 0, width, 1e6),
                              Qt::TextWordWrap | (anywhere ? Qt::TextWrapAnywhere : 0), text)
                .height();
        slot = s;
        return slot;
    }
    // As drawText lays a text out: left to right, aligned by the caller, each
    // line placed on a whole unit below the one before.
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    s->layout.setTextOption(option);
    s->layout.setCacheEnabled(true);
    const double leading = metrics.leading();
    double height = -leading;
    s->layout.beginLayout();
    for (QTextLine line = s->layout.createLine(); line.isValid(); line = s->layout.createLine()) {
        line.setLineWidth(std::max(0.0, width));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
    }
    s->layout.endLayout();
    s->height = height;
    s->paintable = true;
    s->oneLine = s->layout.lineCount() == 1 && s->layout.lineAt(0).naturalTextWidth() <= width;
    slot = s;
    return slot;
}

void PageLayout::drawShaped(QPainter &painter, const Item &item)
{
    // What QPainter::drawText does with a laid-out text: the lines down to
    // the first that reaches the box's foot, aligned in the box, clipped to
    // it when they spill over.
    const QTextLayout &layout = item.shaped->layout;
    const QRectF &r = item.rect;
    int lines = 0;
    double height = 0;
    double width = 0;
    while (lines < layout.lineCount()) {
        const QTextLine line = layout.lineAt(lines++);
        height = line.y() + line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= r.height())
            break;
    }
    double yoff = 0;
    double xoff = 0;
    if (item.flags & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (item.flags & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    if (item.flags & Qt::AlignRight)
        xoff = r.width() - width;
    else if (item.flags & Qt::AlignHCenter)
        xoff = (r.width() - width) / 2;
    const bool clip = !r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height));
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        const double advance = line.horizontalAdvance();
        xoff = 0;
        if (item.flags & Qt::AlignRight)
            xoff = r.width() - advance;
        else if (item.flags & Qt::AlignHCenter)
            xoff = (r.width() - advance) / 2;
        line.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
    }
    if (clip)
        painter.restore();
}

namespace {

QPageSize::PageSizeId paperId(const QString &paper)
{
    if (paper == QLatin1String("a4"))
        return QPageSize::A4;
    if (paper == QLatin1String("legal"))
        return QPageSize::Legal;
    return QPageSize::Letter;
}

} // namespace

QSizeF PageLayout::paperSize(const QString &paper, bool landscape)
{
    QSizeF size = QPageSize(paperId(paper)).size(QPageSize::Point);
    if (landscape)
        size.transpose();
    return size;
}

PageLayout::PageLayout(const ReportDocument &document) : doc_(&document)
{
    paper_ = paperId(document.paper);
    size_ = paperSize(document.paper, document.landscape);
    bottom_ = size_.height() - margin_ - FooterHeight;

    newPage();
    for (size_t s = 0; s < document.sections.size(); ++s) {
        const DocSection &section = document.sections[s];
        if (s > 0) {
            const QFont title = font(document.fontSize + 2, true);
            ensure(lineHeight(title) * 3);
            y_ += lineHeight(title) * 0.6;
            bookmarks_.push_back({section.title, 0, pageCount() - 1});
            addText(QRectF(margin_, y_, size_.width() - 2 * margin_, lineHeight(title)),
                    section.title, title, Qt::AlignLeft | Qt::AlignVCenter);
            y_ += lineHeight(title);
        }
        for (const DocText &line : section.header)
            text(line);
        if (!section.header.empty())
            y_ += lineHeight(font(document.fontSize)) * 0.5;
        if (!section.columns.empty()) {
            table_ = &section;
            double total = 0;
            for (const DocColumn &c : section.columns)
                total += c.width;
            columnX_.assign(1, margin_);
            double used = 0;
            for (const DocColumn &c : section.columns) {
                used += c.width;
                columnX_.push_back(margin_ + (size_.width() - 2 * margin_) * used / total);
            }
            ensure(lineHeight(font(document.fontSize)) * 3);
            columnHeads();
        }
        for (const DocRow &r : section.rows)
            row(r);
        table_ = nullptr;
        if (!section.footer.empty())
            y_ += lineHeight(font(document.fontSize)) * 0.5;
        for (const DocText &line : section.footer)
            text(line);
    }
    finish();
    doc_ = nullptr;
    // The items keep the shapings they paint.
    shapes_.clear();
    wordWidths_.clear();
}

QPageLayout PageLayout::pageLayout() const
{
    return QPageLayout(QPageSize(paper_),
                       size_.width() > size_.height() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

QFont PageLayout::font(int size, bool bold, bool italic) const
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    // Pixel sizes in a one-point coordinate system: the painter's scale makes
    // them points on every device.
    f.setPixelSize(size > 0 ? size : doc_->fontSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

double PageLayout::lineHeight(const QFont &font) const
{
    return QFontMetricsF(font).height() * 1.25;
}

void PageLayout::addText(const QRectF &rect, const QString &text, const QFont &font, int flags)
{
    if (text.isEmpty()) {
        pages_.back().push_back({Item::Text, rect, text, font, flags, text, nullptr});
        return;
    }
    const bool wrap = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    auto shaped = shape(text, font, rect.width(), flags & Qt::TextWrapAnywhere);
    QString shown = text;
    if (!wrap && !shaped->oneLine) {
        shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
        shaped = shape(shown, font, rect.width(), false);
    }
    // Unwrapped, only a text of one line within the box is laid out as drawText lays it.
    if (!shaped->paintable || (!wrap && !shaped->oneLine))
        shaped.reset();
    pages_.back().push_back({Item::Text, rect, shown, font, flags, text, keep(std::move(shaped))});
}

std::shared_ptr<const PageLayout::Shaped> PageLayout::keep(std::shared_ptr<const Shaped> shaped)
{
    if (!shaped || shaped->kept)
        return shaped;
    if (kept_ >= KeptShapes)
        return nullptr;
    shaped->kept = true;
    ++kept_;
    return shaped;
}

double PageLayout::columnWidth(size_t column) const
{
    return columnX_[column + 1] - columnX_[column] - 2 * Padding;
}

bool PageLayout::hasWiderWord(const QString &text, const QFont &font, double width)
{
    // No word of a text on one line within the width is wider than the width.
    if (shape(text, font, width, false)->oneLine)
        return false;
    const int key = fontKey(font);
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        auto found = wordWidths_.find({word, key});
        if (found == wordWidths_.end())
            found = wordWidths_.insert({word, key}, QFontMetricsF(font).horizontalAdvance(word));
        if (*found > width)
            return true;
    }
    return false;
}

int PageLayout::cellFlags(size_t column, const QString &text, const QFont &font)
{
    int flags = int(table_->columns[column].align) | Qt::AlignTop | Qt::TextWordWrap;
    // A word wider than its column (a long number, a code) breaks anywhere
    // rather than running into the next column.
    if (hasWiderWord(text, font, columnWidth(column)))
        flags |= Qt::TextWrapAnywhere;
    return flags;
}

double PageLayout::cellsHeight(const DocRow &r, size_t first, const QFont &font, double minimum)
{
    double height = minimum;
    for (size_t k = first; k < r.cells.size() && table_; ++k) {
        const QString &text = r.cells[k].text;
        if (text.isEmpty())
            continue;
        const bool anywhere = cellFlags(k, text, font) & Qt::TextWrapAnywhere;
        height = std::max(height, shape(text, font, columnWidth(k), anywhere)->height + 2);
    }
    return height;
}

void PageLayout::addLine(double x1, double x2, double y)
{
    pages_.back().push_back({Item::Line, QRectF(x1, y, x2 - x1, 0), {}, {}, 0, {}, nullptr});
}

void PageLayout::newPage()
{
    pages_.emplace_back();
    y_ = top_;
    if (pages_.size() > 1) {
        const QFont bold = font(doc_->fontSize, true);
        const double h = lineHeight(bold);
        const double width = size_.width() - 2 * margin_;
        addText(QRectF(margin_, y_, width, h), doc_->hospital, bold,
                Qt::AlignLeft | Qt::AlignVCenter);
        addText(QRectF(margin_, y_, width, h), doc_->title, bold,
                Qt::AlignRight | Qt::AlignVCenter);
        y_ += h;
        addLine(margin_, size_.width() - margin_, y_);
        y_ += h * 0.4;
        if (table_)
            columnHeads();
    }
}

void PageLayout::ensure(double height)
{
    if (y_ + height > bottom_ && y_ > top_ + 1)
        newPage();
}

void PageLayout::text(const DocText &line)
{
    const QFont f = font(line.size, line.bold, line.italic);
    const double width = size_.width() - 2 * margin_;
    const int flags = int(line.align) | Qt::AlignVCenter | Qt::TextWordWrap;
    const double h =
        std::max(lineHeight(f), (line.text.isEmpty() ? QFontMetricsF(f).height()
                                                     : shape(line.text, f, width, false)->height) +
                                    2);
    ensure(h);
    addText(QRectF(margin_, y_, width, h), line.text, f, flags);
    y_ += h;
}

void PageLayout::columnHeads()
{
    const QFont bold = font(doc_->fontSize, true);
    // A caption wider than its column goes on two lines rather than cut.
    DocRow heads;
    for (const DocColumn &c : table_->columns)
        heads.cells.push_back({c.caption, {}, {}});
    const double h = lineHeight(bold);
    const double height = cellsHeight(heads, 0, bold, h);
    for (size_t k = 0; k < table_->columns.size(); ++k) {
        const DocColumn &c = table_->columns[k];
        addText(
            QRectF(columnX_[k] + Padding, y_, columnX_[k + 1] - columnX_[k] - 2 * Padding, height),
            c.caption, bold,
            height > h ? cellFlags(k, c.caption, bold) : int(c.align) | Qt::AlignVCenter);
    }
    y_ += height;
    addLine(margin_, size_.width() - margin_, y_);
    y_ += 1;
}

void PageLayout::row(const DocRow &r)
{
    const bool strong = r.kind != DocRow::Detail && r.kind != DocRow::Empty;
    const QFont f = font(doc_->fontSize, strong, r.kind == DocRow::Empty);
    const double h = lineHeight(f);
    const double right = size_.width() - margin_;
    switch (r.kind) {
    case DocRow::GroupHeader: {
        const double before = r.level == 0 ? h * 0.4 : h * 0.2;
        // A heading needs its first row under it.
        ensure(before + 2 * h);
        y_ += before;
        const double indent = margin_ + Padding + r.level * 10;
        bookmarks_.push_back({r.label, r.level + 1, pageCount() - 1});
        addText(QRectF(indent, y_, right - indent, h), r.label, f,
                Qt::AlignLeft | Qt::AlignVCenter);
        y_ += h;
        return;
    }
    case DocRow::Empty:
        ensure(h);
        addText(QRectF(margin_ + Padding, y_, right - margin_, h), r.label, f,
                Qt::AlignLeft | Qt::AlignVCenter);
        y_ += h;
        return;
    case DocRow::Detail:
        break;
    case DocRow::GroupFooter:
    case DocRow::Total:
        break;
    }
    // Labels run over the empty cells before the first figure.
    size_t firstFigure = r.cells.size();
    if (r.kind != DocRow::Detail) {
        for (size_t k = 0; k < r.cells.size(); ++k)
            if (!r.cells[k].text.isEmpty()) {
                firstFigure = k;
                break;
            }
    }
    // Dates, reasons and long names wrap in their columns: the row grows to
    // its tallest cell instead of cutting any short.
    const size_t firstCell = r.kind == DocRow::Detail ? 0 : firstFigure;
    double rowHeight = cellsHeight(r, firstCell, f, h);
    const double labelEnd = table_ && firstFigure < r.cells.size() ? columnX_[firstFigure] : right;
    const double indent = margin_ + Padding + r.level * 10;
    const int labelFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;
    if (r.kind != DocRow::Detail && !r.label.isEmpty()) {
        rowHeight =
            std::max(rowHeight, shape(r.label, f, labelEnd - indent - Padding, true)->height + 2);
    }
    if (r.kind == DocRow::Detail) {
        ensure(rowHeight);
    } else {
        ensure(rowHeight + 3);
        y_ += 1;
        if (r.kind == DocRow::Total)
            addLine(margin_, right, y_ - 0.5);
        else
            for (size_t k = firstFigure; k < r.cells.size() && table_; ++k)
                if (!r.cells[k].text.isEmpty())
                    addLine(columnX_[k] + Padding, columnX_[k + 1] - Padding, y_ - 0.5);
        addText(QRectF(indent, y_, labelEnd - indent - Padding, rowHeight), r.label, f,
                rowHeight > h ? labelFlags : Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (size_t k = firstCell; k < r.cells.size() && table_; ++k) {
        if (r.cells[k].text.isEmpty())
            continue;
        const DocColumn &c = table_->columns[k];
        const QRectF cell(columnX_[k] + Padding, y_, columnX_[k + 1] - columnX_[k] - 2 * Padding,
                          rowHeight);
        // A row of one line keeps its texts centred on the line.
        addText(cell, r.cells[k].text, f,
                rowHeight > h ? cellFlags(k, r.cells[k].text, f) : int(c.align) | Qt::AlignVCenter);
    }
    y_ += rowHeight;
    if (r.kind == DocRow::Total)
        y_ += 2;
}

void PageLayout::finish()
{
    const QFont small = font(std::max(6, doc_->fontSize - 1));
    const double y = size_.height() - margin_ - FooterHeight + 4;
    const double width = size_.width() - 2 * margin_;
    const QString printed =
        doc_->printDate.isValid()
            ? QStringLiteral("Printed: ") +
                  formatDateTime(doc_->printDate, QStringLiteral("mm/dd/yyyy hh:mm AM/PM"))
            : QString();
    // Not elided: a footer too wide for its line is left to drawText.
    auto unwrapped = [&](const QString &text) -> std::shared_ptr<const Shaped> {
        auto shaped = text.isEmpty() ? nullptr : shape(text, small, width, false);
        return shaped && shaped->paintable && shaped->oneLine ? keep(shaped) : nullptr;
    };
    const auto printedShaped = unwrapped(printed);
    for (int i = 0; i < pageCount(); ++i) {
        const QString number = QStringLiteral("Page %1 of %2").arg(i + 1).arg(pageCount());
        pages_[size_t(i)].push_back({Item::Text, QRectF(margin_, y, width, FooterHeight), printed,
                                     small, Qt::AlignLeft | Qt::AlignVCenter, printed,
                                     printedShaped});
        pages_[size_t(i)].push_back({Item::Text, QRectF(margin_, y, width, FooterHeight), number,
                                     small, Qt::AlignRight | Qt::AlignVCenter, number,
                                     unwrapped(number)});
    }
}

void PageLayout::paintPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    for (const Item &item : pages_[size_t(page)]) {
        if (item.kind == Item::Line) {
            painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            continue;
        }
        if (item.shaped) {
            drawShaped(painter, item);
            continue;
        }
        painter.setFont(item.font);
        painter.drawText(item.rect, item.flags, item.text);
    }
    painter.restore();
}

void PageLayout::paint(QPagedPaintDevice &device, const QString &what, int first, int last) const
{
    first = std::clamp(first, 0, pageCount() - 1);
    last = last < 0 ? pageCount() - 1 : std::clamp(last, first, pageCount() - 1);
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The report cannot be written to %1.").arg(what));
    const double scale = device.logicalDpiX() / 72.0;
    for (int i = first; i <= last; ++i) {
        if (i > first && !device.newPage()) {
            painter.end();
            throw ReportError(QStringLiteral("The report cannot be written to %1.").arg(what));
        }
        painter.save();
        painter.scale(scale, device.logicalDpiY() / 72.0);
        paintPage(painter, i);
        painter.restore();
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("The report cannot be written to %1.").arg(what));
}

QStringList PageLayout::cutTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const Item &item : pages_[size_t(page)]) {
        if (item.kind != Item::Text || item.full.isEmpty())
            continue;
        const QRectF needed = QFontMetricsF(item.font).boundingRect(
            QRectF(0, 0, item.rect.width(), 1e6), item.flags, item.full);
        if (item.text != item.full || needed.height() > item.rect.height() + 0.5 ||
            needed.width() > item.rect.width() + 0.5)
            out << item.full;
    }
    return out;
}

QStringList PageLayout::pageTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const Item &item : pages_[size_t(page)])
        if (item.kind == Item::Text && !item.text.isEmpty())
            out << item.text;
    return out;
}

} // namespace chemodesk::reportengine
