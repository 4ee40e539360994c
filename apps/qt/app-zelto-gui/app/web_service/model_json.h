// The JSON of the M_ model records. A record is a QObject whose properties are
// its fields, each named letter for letter as its JSON key; these helpers walk
// the meta-object, so the records hold no serialisation code beyond their
// nested members.
//
// Writing: every readable property (inherited ones included) whose type name
// does not end in "*" and whose value is not null; then the "unset" values are
// dropped at every depth: empty texts, unsigned 32-bit zeros and signed 32-bit
// -1 (a uint16, uint64 or double 0 and a false flag stay). Compact JSON,
// members in ascending key order.
//
// Reading: each member whose key names a property and whose value is not null
// is converted to the property's type (Qt's variant conversion: numbers between
// numeric types, numeric texts to numbers) and set; members that do not convert
// are ignored. Nested records and lists are read by the records' readJson.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class QObject;

namespace app {

QVariantMap objectToVariantMap(const QObject& object);
QString objectToJsonText(const QObject& object);
// `variant` holds a QVariantMap or a QVariantHash; `ok`, when given, tells
// whether a JSON document could be made.
QByteArray variantToJsonText(const QVariant& variant, bool* ok = nullptr);
QVariantMap cleanVariantMap(const QVariantMap& map);
QVariantList cleanVariantList(const QVariantList& list);

// The text's JSON object; an empty object when the text is no JSON object.
QJsonObject jsonTextToJsonObject(const QString& text);
void jsonTextToObject(const QString& text, QObject& object);
void jsonTextToObject(QObject& object, const QString& text);
// The member as compact JSON text; "{}" when it is missing or not an object.
QString jsonValueToText(const QJsonValue& member);
void applyVariantMap(const QVariantMap& map, QObject& object);

}  // namespace app
