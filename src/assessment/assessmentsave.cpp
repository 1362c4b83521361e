#include "assessmentsave.h"

#include "database/sqltext.h"
#include "platform/connection.h"
#include "session/globals.h"

#include <cmath>
#include <optional>

namespace chemodesk::assessment {

using Icon = widgets::MessageService::Icon;

namespace {

const QString Title = QStringLiteral("Assessment");

bool entered(const AssessmentLine &line)
{
    return !line.dept.trimmed().isEmpty();
}

// A number as the procedure receives it: no exponent, no trailing zeros. A
// text that is not a number goes as it is, for the procedure to refuse.
// Digits with at most one point and at most four places (trailing zeros aside), eleven
// digits or fewer before it: the number as the conversion below would write it, read
// without it (every line of every save passes here); nothing for any other text.
// Within those bounds the double nearest the text is within 0.00002 of it, so written
// to four places it is the text again.
std::optional<QString> plainNumberText(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype point = n;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == '.' && point == n)
            point = i;
        else if (c < '0' || c > '9')
            return {};
    }
    if (n == 0 || n == (point < n ? 1 : 0))
        return {};
    qsizetype first = 0; // the whole part's first digit that is not a leading zero
    while (first < point && text[first] == QLatin1Char('0'))
        ++first;
    qsizetype last = n; // one past the fraction's last digit that is not a trailing zero
    if (point < n) {
        while (last > point + 1 && text[last - 1] == QLatin1Char('0'))
            --last;
        if (last == point + 1)
            last = point;
    }
    const qsizetype whole = point - first;
    const qsizetype places = last > point ? last - point - 1 : 0;
    if (whole > 11 || places > 4)
        return {};
    QString out = whole == 0 ? QStringLiteral("0") : text.mid(first, whole).toString();
    if (places > 0) {
        out += QLatin1Char('.');
        out += text.mid(point + 1, places);
    }
    return out;
}

QString numberText(const QString &text)
{
    if (std::optional<QString> plain = plainNumberText(QStringView(text).trimmed()))
        return *std::move(plain);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return text.trimmed();
    QString number = QString::number(value, 'f', 4);
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    return number;
}

} // namespace

void showRefusal(const Refusal &refusal)
{
    widgets::messages().message(refusal.text,
                                refusal.title.isEmpty() ? widgets::defaultTitle() : refusal.title,
                                refusal.icon);
}

QString assessmentNumber(qlonglong counter)
{
    return QStringLiteral("OC") + QString::number(counter);
}

double cellNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

bool doctorExists(Connection &connection, const QString &doctorId)
{
    const Recordset rs = connection.Open(
        QStringLiteral("Select DoctorID from Build_File..tbCoDoctor Where DoctorID = '") +
        sql::escape(doctorId) + QLatin1Char('\''));
    return !rs.atEnd();
}

std::optional<Refusal> checkAssessment(Connection &connection, const AssessmentHeader &header,
                                       const std::vector<AssessmentLine> &lines)
{
    if (header.patientName.trimmed() == QLatin1String(","))
        return Refusal{QStringLiteral("Please enter the patient's lastname."), Title};
    if (header.doctorId != QLatin1String("0") && !doctorExists(connection, header.doctorId))
        return Refusal{QStringLiteral("Please enter patient's requesting doctor"), Title};
    for (const AssessmentLine &line : lines) {
        if (!entered(line))
            continue;
        // A cell that is not a number is refused, never saved as 0.
        for (const auto &[value, what] :
             {std::pair{&line.price, "price"}, std::pair{&line.quantity, "quantity"},
              std::pair{&line.amount, "amount"}}) {
            bool ok = false;
            const double number = value->trimmed().toDouble(&ok);
            if (!value->trimmed().isEmpty() && (!ok || !std::isfinite(number)))
                return Refusal{QStringLiteral("The %1 '%2' of %3 is not a number.")
                                   .arg(QLatin1String(what), value->trimmed(), line.item.trimmed()),
                               Title};
        }
        if (cellNumber(line.quantity) == 0)
            return Refusal{QStringLiteral("Please enter the quantity for the exam ") + line.item +
                               QLatin1Char('.'),
                           Title};
        // Save before Enter in the quantity must not get round its zero check.
        if (cellNumber(line.price) == 0)
            return Refusal{QStringLiteral("Unable to proceed with Zero(0) amount Please Contact "
                                          "EDP for further instruction."),
                           Title, widgets::MessageService::Question};
    }
    return std::nullopt;
}

QString assessmentText(const QString &refNum, const AssessmentHeader &header,
                       const AssessmentLine &line)
{
    const QStringList values = {refNum,
                                header.patientName.trimmed(),
                                line.code,
                                line.dept,
                                numberText(line.quantity),
                                numberText(line.amount),
                                QStringLiteral("OC"),
                                header.employeeCode,
                                header.idNum,
                                header.hospNum,
                                header.doctorId,
                                header.doctorName.trimmed(),
                                line.flag,
                                header.packageCode};
    QString text = QStringLiteral("Patient_Data..spPatient_data_Assessment ");
    for (qsizetype i = 0; i < values.size(); ++i)
        text += QLatin1Char('\'') + sql::escape(values.at(i)) +
                (i + 1 < values.size() ? QStringLiteral("', ") : QStringLiteral("'"));
    return text;
}

QString remarksText(const QString &remarks, const QString &refNum)
{
    return QStringLiteral("Update Billing..tbCashAssessment set Remarks = '") +
           sql::escape(remarks.trimmed()) + QStringLiteral("' where Refnum = '") +
           sql::escape(refNum) + QLatin1Char('\'');
}

QString globalDumpText(const AssessmentLine &line, const QString &employeeCode)
{
    return sql::call(
        QStringLiteral("Clinical_Area"), QStringLiteral("spCancer_GlobalDumpChargeSlip"),
        {line.dept + line.code, line.item, line.quantity, line.price, line.amount, employeeCode});
}

QString dumpText(const AssessmentLine &line)
{
    return sql::call(QStringLiteral("Clinical_Area"), QStringLiteral("spCancer_DumpChargeSlip"),
                     {line.dept + line.code, line.item, line.quantity, line.amount});
}

QString saveAssessment(Connection &connection, const AssessmentHeader &header,
                       const std::vector<AssessmentLine> &lines)
{
    Transaction transaction(connection);
    // Drawn by one statement on the server (add one, return the number
    // before) inside the save's transaction: the counter's row stays locked
    // for the other workstations until this save ends, and a failed save
    // gives its number back with its rows.
    const Recordset drawn =
        connection.Execute(QStringLiteral("Clinical_Area..spCancer_DrawAssessmentNum"));
    if (drawn.atEnd())
        throw DatabaseError(QStringLiteral("No assessment number could be drawn."));
    const QString refNum =
        assessmentNumber(drawn.Fields(QStringLiteral("AssessmentNum")).toLongLong());
    for (const AssessmentLine &line : lines)
        if (entered(line))
            connection.Execute(assessmentText(refNum, header, line));
    connection.Execute(remarksText(header.remarks, refNum));
    transaction.commit();
    return refNum;
}

void dumpSlip(Connection &connection, const std::vector<AssessmentLine> &lines,
              const QString &employeeCode)
{
    Transaction transaction(connection);
    for (const AssessmentLine &line : lines) {
        if (!entered(line))
            continue;
        connection.Execute(globalDumpText(line, employeeCode));
        connection.Execute(dumpText(line));
    }
    transaction.commit();
}

charging::SlipPrint assessmentSlipPrint(const QString &refNum, const QString &idNum,
                                        const QString &mode)
{
    const session::Globals &g = session::globals();
    charging::SlipPrint print;
    print.templatePath = QStringLiteral("\\Reports\\Chargeslip.RPT");
    print.parameters = {QVariant(refNum.trimmed() + QStringLiteral(" Assessment Slip :")),
                        QVariant(idNum.trimmed()),
                        QVariant(mode),
                        QVariant(g.HospitalName),
                        QVariant(g.HospitalAddress),
                        QVariant(refNum.trimmed())};
    print.caption = QStringLiteral("Print ChargeSlip");
    return print;
}

} // namespace chemodesk::assessment
