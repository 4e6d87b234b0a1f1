// language_test.cpp -- the catalogues of the build: the game's own words in C and English,
// each language's texts and plural forms where the game looks them up, a level's title as written
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "base/tr.h"
#include "main/startup.h"
#include "save/levellist.h"
#include "ui/helptext.h"

namespace {

// The messages locale and LANGUAGE as a player's environment would give them. gettext
// forgets what it found for the last language only when the locale changes: through "C".
void speak(const char* language, const char* messages = "C.UTF-8")
{
    ::setenv("LANGUAGE", language, 1);
    std::setlocale(LC_MESSAGES, "C");
    std::setlocale(LC_MESSAGES, messages);
}

class Language : public ::testing::Test {
   protected:
    void SetUp() override
    {
        struct stat st {};
        if (::stat(VESK_BUILD_LOCALE, &st) != 0)
            GTEST_SKIP() << "no catalogues built in " << VESK_BUILD_LOCALE;
        ::bindtextdomain("vesk", VESK_BUILD_LOCALE);
        ::bind_textdomain_codeset("vesk", "UTF-8");
        ::textdomain("vesk");
    }
    void TearDown() override
    {
        ::unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");
    }
};

std::string level(unsigned long n)
{
    return Tr::format(ngettext("vesk: --level %d: the dungeon has %d level",
                               "vesk: --level %d: the dungeon has %d levels", n),
                      9, static_cast<int>(n));
}

}  // namespace

// No catalogue for English, none looked up in C: gettext hands back the very text it was
// given, so every help text and message is the game's own, byte for byte.
TEST_F(Language, EnglishAndCAreTheGamesOwnWords)
{
    const char* const texts[] = {Ui::abouttext, Ui::backgroundtext, Ui::controlstext, Ui::controlsadded,
                                 Startup::usage};
    for (auto [language, messages] : {std::pair{"en_GB:en", "C.UTF-8"}, {"fr", "C"}, {"", "C.UTF-8"}}) {
        speak(language, messages);
        for (const char* t : texts) EXPECT_EQ(_(t), t) << language << " " << messages;
        EXPECT_EQ(Ui::messagefor(gameresult::caught).message, "Go back to jail - with one less chance");
        EXPECT_EQ(Ui::messagefor(gameresult::won).title, "You win!");
        EXPECT_EQ(level(1), "vesk: --level 9: the dungeon has 1 level");
        EXPECT_EQ(level(0), "vesk: --level 9: the dungeon has 0 levels");
    }
}

TEST_F(Language, EachLanguageHasItsWordsAndPluralForms)
{
    struct row {
        const char* language;
        const char* caught;
        const char* problem;  // of --bogus
        const char* untitled;  // the Levels menu's third level, with no title
        std::string none, one, two;
    } rows[] = {
        {"fr", "Retour en prison - avec une chance de moins",
         "option inconnue --bogus (vesk --help liste les options)", "Niveau 3",
         // French counts zero as one.
         "vesk\u00a0: --level 9\u00a0: le donjon a 0 niveau",
         "vesk\u00a0: --level 9\u00a0: le donjon a 1 niveau",
         "vesk\u00a0: --level 9\u00a0: le donjon a 2 niveaux"},
        {"de", "Zurück ins Gefängnis - mit einer Chance weniger",
         "unbekannte Option --bogus (vesk --help listet die Optionen)", "Ebene 3",
         "vesk: --level 9: der Kerker hat 0 Ebenen", "vesk: --level 9: der Kerker hat 1 Ebene",
         "vesk: --level 9: der Kerker hat 2 Ebenen"},
        {"es", "Vuelta a la cárcel - con una oportunidad menos",
         "opción desconocida --bogus (vesk --help lista las opciones)", "Nivel 3",
         "vesk: --level 9: la mazmorra tiene 0 niveles", "vesk: --level 9: la mazmorra tiene 1 nivel",
         "vesk: --level 9: la mazmorra tiene 2 niveles"},
    };
    for (const row& r : rows) {
        speak(r.language);
        EXPECT_EQ(Ui::messagefor(gameresult::caught).message, r.caught) << r.language;
        EXPECT_EQ(Startup::parseargs({"--bogus"}).problem, r.problem) << r.language;
        // A level's title is its author's: only the number goes with the language.
        EXPECT_EQ(Levellist::label(2, ""), r.untitled) << r.language;
        EXPECT_EQ(Levellist::label(2, "The Walking Hall"), "3. The Walking Hall") << r.language;
        EXPECT_EQ(level(0), r.none) << r.language;
        EXPECT_EQ(level(1), r.one) << r.language;
        EXPECT_EQ(level(2), r.two) << r.language;
        EXPECT_NE(std::string(_(Ui::backgroundtext)), Ui::backgroundtext) << r.language;
    }
}
