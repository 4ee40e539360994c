/*
 * Carries values between QObject properties, Qt variants and JSON text. On the way out
 * objectToVariantMap reads the properties, cleanVariantMap drops unset values and toJsonObject
 * converts the rest; on the way in the text is parsed into a map and applyVariantMap writes the
 * entries whose names match a property. Cleaning has to come before conversion, because whether a
 * value counts as unset depends on its Qt type, which a JSON number no longer shows.
 */
#include "app/web_service/model_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QMetaProperty>
#include <QObject>
#include <limits>

namespace app {
namespace {

// The marker differs by type: "" for strings, 0 for unsigned int, -1 for int. An int 0, a false
// and a 64-bit 0 are therefore kept, while an unsigned int 0 never reaches the JSON.
bool isUnset(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString().isEmpty();
        case QMetaType::UInt:
            return value.toUInt() == 0;
        case QMetaType::Int:
            return value.toInt() == -1;
        default:
            return false;
    }
}

// A map emptied by the cleaning stays in its parent, since isUnset looked at it before:
// {"a":{"b":""}} becomes {"a":{}}.
QVariant cleanValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QVariantMap) {
        return cleanVariantMap(value.toMap());
    }
    if (value.typeId() == QMetaType::QVariantList) {
        return cleanVariantList(value.toList());
    }
    return value;
}

// Declared ahead because this function and the two container functions call each other for nested
// values.
QJsonValue toJsonValue(const QVariant& value);

QJsonArray toJsonArray(const QVariantList& list) {
    QJsonArray array;
    for (const QVariant& item : list) {
        array.append(toJsonValue(item));
    }
    return array;
}

QJsonObject toJsonObject(const QVariantMap& map) {
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        object.insert(it.key(), toJsonValue(it.value()));
    }
    return object;
}

// Numbers stay numbers and integers integers, whatever their width.
QJsonValue toJsonValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return value.toLongLong();
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong number = value.toULongLong();
            // A cast of a number above 9223372036854775807 to qint64 would turn it negative. It
            // goes out as a double instead, at the price of its low digits.
            if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
                return static_cast<double>(number);
            }
            return static_cast<qint64>(number);
        }
        case QMetaType::Float:
        case QMetaType::Double:
            return value.toDouble();
        case QMetaType::QString:
            return value.toString();
        case QMetaType::QVariantList:
            return toJsonArray(value.toList());
        case QMetaType::QVariantMap:
            return toJsonObject(value.toMap());
        case QMetaType::QVariantHash: {
            QVariantMap map;
            const QVariantHash hash = value.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
                map.insert(it.key(), it.value());
            }
            return toJsonObject(map);
        }
        default:
            break;
    }
    // This list type has no QMetaType constant to use as a case label, so it is compared at run
    // time. Its numbers pass through toJsonValue to get the same treatment of large values.
    if (value.metaType() == QMetaType::fromType<QList<qulonglong>>()) {
        QJsonArray array;
        for (const qulonglong id : value.value<QList<qulonglong>>()) {
            array.append(toJsonValue(QVariant::fromValue(id)));
        }
        return array;
    }
    return QJsonValue::fromVariant(value);
}

}  // namespace

QVariantMap objectToVariantMap(const QObject& object) {
    QVariantMap map;
    const QMetaObject* meta = object.metaObject();
    // Counting from 0 takes in inherited properties, such as QObject's objectName. Pointer-typed
    // ones are skipped, so linked objects are not followed.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isReadable() || QByteArray(property.typeName()).endsWith('*')) {
            continue;
        }
        const QVariant value = property.read(&object);
        if (!value.isNull()) {
            map.insert(QString::fromLatin1(property.name()), value);
        }
    }
    return map;
}

QString objectToJsonText(const QObject& object) {
    return QString::fromUtf8(variantToJsonText(objectToVariantMap(object)));
}

// Only a map or a hash can become the top-level object; other variants give empty bytes and false
// in `ok`, which may be null. The keys come out sorted, whatever order a hash had.
QByteArray variantToJsonText(const QVariant& variant, bool* ok) {
    QVariantMap map;
    if (variant.typeId() == QMetaType::QVariantHash) {
        const QVariantHash hash = variant.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            map.insert(it.key(), it.value());
        }
    } else if (variant.typeId() == QMetaType::QVariantMap) {
        map = variant.toMap();
    } else {
        if (ok != nullptr) {
            *ok = false;
        }
        return {};
    }
    if (ok != nullptr) {
        *ok = true;
    }
    return QJsonDocument(toJsonObject(cleanVariantMap(map))).toJson(QJsonDocument::Compact);
}

QVariantMap cleanVariantMap(const QVariantMap& map) {
    QVariantMap cleaned;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!isUnset(it.value())) {
            cleaned.insert(it.key(), cleanValue(it.value()));
        }
    }
    return cleaned;
}

QVariantList cleanVariantList(const QVariantList& list) {
    QVariantList cleaned;
    for (const QVariant& item : list) {
        // Dropped items close up: ["x","","y"] becomes ["x","y"], so positions need not match
        // those of the original list.
        if (!isUnset(item)) {
            cleaned.append(cleanValue(item));
        }
    }
    return cleaned;
}

QJsonObject jsonTextToJsonObject(const QString& text) {
    // Text that does not parse, or whose top level is an array, gives an empty object and no
    // error; jsonTextToObject then changes nothing.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

void jsonTextToObject(const QString& text, QObject& object) {
    applyVariantMap(jsonTextToJsonObject(text).toVariantMap(), object);
}

void jsonTextToObject(QObject& object, const QString& text) {
    jsonTextToObject(text, object);
}

// A missing member, a null, an array and a plain value all become "{}", so the answer parses as an
// object in each case.
QString jsonValueToText(const QJsonValue& member) {
    if (!member.isObject()) {
        return QStringLiteral("{}");
    }
    return QString::fromUtf8(QJsonDocument(member.toObject()).toJson(QJsonDocument::Compact));
}

void applyVariantMap(const QVariantMap& map, QObject& object) {
    const QMetaObject* meta = object.metaObject();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int index = meta->indexOfProperty(it.key().toLatin1().constData());
        if (index < 0) {
            continue;
        }
        const QVariant& value = it.value();
        // A JSON null arrives as a null variant and leaves the property at its current value, so
        // it cannot be used to reset one.
        if (value.isNull()) {
            continue;
        }
        const QMetaProperty property = meta->property(index);
        // convert() alters the variant in place, even when it fails, so it works on a copy and
        // `value` stays intact. The text "40" for an int property is written as 40.
        QVariant converted = value;
        if (converted.convert(property.metaType())) {
            property.write(&object, converted);
        } else if (QByteArray(property.read(&object).typeName()) == "QVariant") {
            property.write(&object, value);
        }
    }
}

}  // namespace app
