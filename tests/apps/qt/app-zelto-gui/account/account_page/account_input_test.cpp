// The account page's decisions without widgets: password strength and its
// colour, the user-name and e-mail patterns, the time zones offered and what
// each registration error key shows.
#include "account/account_input.h"

#include <gtest/gtest.h>

#include <QRegularExpressionValidator>

namespace {

using account::RegisterError;

// Checks the account page's pure decision functions from tables of inputs and expected results,
// with no window and no service. Each table runs in a loop under a trace, so a failure names its
// row, and most rows sit just inside or just outside a limit. The functions take their input as
// arguments, so the tests need no order among themselves.
TEST(PasswordStrength, ClassesColourAndAcceptance) {
    struct Case {
        QString password;
        int classes;
        QColor colour;
        bool accepted;
    };
    const Case cases[] = {
        {"", 0, {226, 7, 34}, false},
        {"abcdefgh", 1, {206, 53, 32}, false},
        {"abcdEFGH", 2, {187, 100, 31}, false},
        {"abcdEFG1", 3, {167, 146, 29}, true},
        {"aB1!xyz", 4, {148, 193, 28}, false},  // all classes, one short
        {"aB1!xyzw", 4, {148, 193, 28}, true},
        {"  <<::\\\\", 0, {226, 7, 34}, false},                    // no class counts these
        {QString::fromUtf8("éÉ9ßΣσ12"), 3, {167, 146, 29}, true},  // letters of any script
        {"`~'\"", 1, {206, 53, 32}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(account::passwordClassCount(c.password), c.classes);
        // The colour is derived from the expected class count, not from the counted one, so a
        // counting mistake does not also show up as a colour mistake.
        const QColor colour = account::passwordStrengthColor(account::passwordStrength(c.classes));
        EXPECT_EQ(colour.rgba(), c.colour.rgba())
            << colour.red() << "," << colour.green() << "," << colour.blue();
        // Acceptance needs both length and variety: "abcdEFGH" has 8 characters but 2 classes and
        // is refused, "aB1!xyz" has 4 classes but 7 characters and is refused, "abcdEFG1" with 8
        // and 3 passes.
        EXPECT_EQ(account::passwordAccepted(c.password), c.accepted);
    }
}

TEST(AccountPatterns, WholeInputsOnly) {
    // Only Acceptable counts as a match. The validator also has an Intermediate state for text
    // that could still become valid, and this helper treats it as a refusal. The text is passed by
    // value because validate() takes a modifiable reference.
    const auto acceptable = [](const QString& pattern, QString text) {
        QRegularExpressionValidator validator(
            QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
        int position = 0;
        return validator.validate(text, position) == QValidator::Acceptable;
    };
    struct Case {
        const char* text;
        bool name;
        bool email;
    };
    const Case cases[] = {
        {"user_1", true, false},
        {"ABCDEFGHIJKLMNO", true, false},  // 15
        {"ABCDEFGHIJKLMNOP", false, false},
        {"", false, false},
        {"a-b", false, false},
        {"jo.doe+tag@mail-server.example.fr", false, true},
        {"a@b.museum", false, true},  // a long top-level domain
        {"a@b.international", false, true},
        {"a@b.c", false, false},
        {"a@b", false, false},
        {"a b@c.fr", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(acceptable(account::userNamePattern(), c.text), c.name);
        EXPECT_EQ(acceptable(account::emailPattern(), c.text), c.email);
    }
}

TEST(TimeZones, NoEtcOrUtcAndTheSystemZoneOrTheFirst) {
    // "Etcetera/X" is dropped along with "Etc/GMT+1", so the filter goes by the leading letters
    // and not by the whole region name. The zones kept stay in their given order.
    const QStringList choices = account::timeZoneChoices(
        {"Africa/Abidjan", "Etc/GMT+1", "UTC", "UTC+01:00", "Europe/Paris", "Etcetera/X"});
    EXPECT_EQ(choices, (QStringList{"Africa/Abidjan", "Europe/Paris"}));
    EXPECT_EQ(account::timeZoneRow(choices, "Europe/Paris"), 1);
    // The search is case-sensitive, and a zone that is not in the list falls back to row 0, as the
    // filtered-out "UTC" does.
    EXPECT_EQ(account::timeZoneRow(choices, "europe/paris"), 0);
    EXPECT_EQ(account::timeZoneRow(choices, "UTC"), 0);
}

TEST(RegisterErrors, EachKeyMarksItsFieldOrAsksTheOverlay) {
    using Field = RegisterError::Field;
    struct Case {
        const char* key;
        Field field;
        const char* message;
        bool overlay;
    };
    const Case cases[] = {
        {"saveindb", Field::none, "WebServiceRegisterError", true},
        {"register_off", Field::none, "WebServiceRegisterClosed", true},
        {"bad_username", Field::name, "WebServiceRegisterErrorUsername", false},
        {"duplicate_username", Field::name, "WebServiceRegisterUsernameAlreadyExist", false},
        {"bad_email", Field::email, "WebServiceRegisterErrorEmail", false},
        {"duplicate_email", Field::email, "WebServiceRegisterErrorEmailAlreadyExist", false},
        {"bad_password", Field::password, "WebServiceRegisterErrorPassword", false},
        {"weak_password", Field::password, "WebServiceRegisterErrorPasswordWeak", false},
        {"mismatching_passwords", Field::confirm, "WebServiceRegisterErrorPasswordVerify", false},
        {"bad_timezone", Field::none, "WebServiceRegisterErrorTimezone", true},
        {"Bad_Email", Field::none, "", false},
        {"", Field::none, "", false},
    };
    // The last two rows fix the fallback: a key in other letter case or an empty one marks no
    // field, has an empty message and leaves the overlay alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const RegisterError error = account::registerError(c.key);
        EXPECT_EQ(error.field, c.field);
        EXPECT_EQ(error.messageKey, c.message);
        EXPECT_EQ(error.overlay, c.overlay);
    }
}

}  // namespace
