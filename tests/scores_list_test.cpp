// The high-score placement with its name entry, and the list screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "grafiikka/grafiikka.h"
#include "platform/headless/headless_host.h"
#include "platform/pc.h"
#include "scores/lista.h"
#include "tests/support/list_entries.h"

using scores::Lista;
using namespace vorky_test;

namespace {

// Ten drivers with 1000, 900, ..., 100 points.
std::vector<Entry> full_list() {
    std::vector<Entry> out;
    // The last entry gets 1100 - 1000 = 100 points, so 100 is the total the tie case tries and 150
    // the one that just gets in.
    for (int i = 1; i <= 10; ++i) out.push_back({"Kuski" + std::to_string(i), 1100 - 100 * i});
    return out;
}

// The position counts from 1, as on the list screen, and must lie between 1 and size + 1. With
// position 10 on a full list the new entry goes in at index 9, the old tenth moves to index 10 and
// the resize cuts it off. The list is taken by value, so the caller's stays as it was.
std::vector<Entry> with(std::vector<Entry> es, int position, Entry e) {
    es.insert(es.begin() + (position - 1), e);
    if (es.size() > 10) es.resize(10);
    return es;
}

// The headless machine, with something already on the screen so that a
// missing clear shows.
struct Machine {
    explicit Machine(std::string_view script) : host(platform::headless::parse_script(script), transcript, {}) {
        pc.console.WRITELN("left over from before");
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int r = 0; r < platform::TEXT_ROWS; ++r) out.push_back(pc.console.screen().row_text(r));
        return out;
    }

    // The order of these members matters: each is built from the one before it, and C++ constructs
    // them as declared. The host takes the transcript, the Pc the host, and the graphics the Pc.
    std::ostringstream transcript;
    platform::headless::HeadlessHost host;
    platform::Pc pc{host};
    grafiikka::Grafiikka g{pc};
};

std::vector<std::string> padded(std::vector<std::string> rows) {
    // The added rows are empty strings, so a comparison with rows() also demands that the rest of
    // the screen is blank.
    rows.resize(platform::TEXT_ROWS);
    return rows;
}

// ---- Placement -------------------------------------------------------------

struct PlaceCase {
    // Becomes part of the test's name too, so it must be unique and hold no spaces or punctuation.
    const char* what;
    std::vector<Entry> before;
    // Cast to 16 bits before the call, so keep it within -32768 to 32767.
    int total;
    std::string typed;  // as the player types it, "" when no name is asked
    // The whole line, before the list cuts it: the long name arrives with 19 characters here and
    // 15 in the entry.
    std::string uusi;   // what the line input delivers
    std::vector<Entry> after;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of PlaceCase.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }

const std::vector<PlaceCase> place_cases = {
    {"EmptyListTakesAnyTotal", {}, 5, "Matti\\r", "Matti", {{"Matti", 5}}},
    {"BetweenEntries",
     {{"A", 900}, {"B", 500}, {"C", 100}},
     600,
     "Matti\\r",
     "Matti",
     {{"A", 900}, {"Matti", 600}, {"B", 500}, {"C", 100}}},
    {"BelowAllOfAShortList",
     {{"A", 900}, {"B", 500}},
     100,
     "Matti\\r",
     "Matti",
     {{"A", 900}, {"B", 500}, {"Matti", 100}}},
    {"TieGoesBelow",
     {{"A", 500}, {"B", 500}, {"C", 400}},
     500,
     "Matti\\r",
     "Matti",
     {{"A", 500}, {"B", 500}, {"Matti", 500}, {"C", 400}}},
    {"FullListTenthEqualDoesNotQualify", full_list(), 100, "", "", full_list()},
    {"FullListTenthLowerIsReplaced", full_list(), 150, "Matti\\r", "Matti", with(full_list(), 10, {"Matti", 150})},
    {"FullListTopPushesTheTenthOut", full_list(), 2000, "Matti\\r", "Matti", with(full_list(), 1, {"Matti", 2000})},
    {"LongNameKeepsFifteen",
     {},
     5,
     "Mattimeikäläinen Jr\\r",
     "Mattimeik\x84l\x84inen Jr",
     {{"Mattimeik\x84l\x84ine", 5}}},
    {"EmptyName", {{"A", 900}}, 5, "\\r", "", {{"A", 900}, {"", 5}}},
    {"EditedName", {}, 5, "Mattx\\bi\\r", "Matti", {{"Matti", 5}}},
};

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, PutsTheTotalInItsPlace) {
    const PlaceCase& c = GetParam();
    // An empty name still counts as asked, since its typed text holds the Enter key.
    const bool asks = !c.typed.empty();
    // The Esc on the last line is there to be left over: a placement that waits for one key too
    // many would eat it.
    Machine m(asks ? "keys " + c.typed + "\nkeys \\e\n" : "keys \\e\n");
    Lista list = make_list(c.before);

    scores::place_total(list, static_cast<std::int16_t>(c.total), m.pc.console);

    EXPECT_EQ(entries(list), c.after);
    EXPECT_EQ(m.host.keys_left(), 1u) << "the name line and nothing more is read";
    std::vector<std::string> screen;
    if (asks) {
        EXPECT_EQ(list.UUSI, c.uusi);
        // The empty name leaves the prompt ending in a space, which the screen's row text does not
        // show, so trailing spaces come off before comparing.
        std::string prompt = "Anna nimesi... " + c.uusi;
        while (!prompt.empty() && prompt.back() == ' ') prompt.pop_back();
        screen = {"Onnittelut! Ajoit Vorkyn kymmenen parhaan joukkoon!", prompt};
    }
    // When no name is asked the expected screen is wholly blank, so the old text must be cleared
    // even for a total that does not qualify.
    EXPECT_EQ(m.rows(), padded(screen));
}

INSTANTIATE_TEST_SUITE_P(Totals, PlaceTest, ::testing::ValuesIn(place_cases),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- The list screen ---------------------------------------------------------

TEST(Tulokset, ShowsTheListExactly) {
    // The x must be passed over and the Esc must end the screen, which leaves the y unread.
    Machine m("keys x\\ey\n");
    // Names are set right-aligned in 15 columns, so the empty name and the one of 15 spaces give
    // the same row. The number is not padded, so row 10 sits one column further right. The points
    // run from the 16-bit maximum to a negative value.
    const Lista list = make_list({{"Mattimeikalaine", 32767},
                                  {"M\x84ki", 1500},
                                  {"", 900},
                                  {"               ", 900},
                                  {"Pekka Pouta", 700},
                                  {"E", 600},
                                  {"F", 500},
                                  {"G", 400},
                                  {"H", 0},
                                  {"Liisa", -12}});

    scores::TULOKSET(list, m.pc.console, m.g);

    EXPECT_EQ(m.rows(), padded({
                            "Kymmenen Parasta Kuskia:",
                            "",
                            "1  Mattimeikalaine  32767",
                            "2             M\x84ki  1500",
                            "3                   900",
                            "4                   900",
                            "5      Pekka Pouta  700",
                            "6                E  600",
                            "7                F  500",
                            "8                G  400",
                            "9                H  0",
                            "10            Liisa  -12",
                            "",
                            "    Paina Esc!",
                        }));
    EXPECT_EQ(m.host.keys_left(), 1u) << "returns at the first Esc";
}

TEST(Tulokset, EmptyList) {
    Machine m("keys \\e\n");
    Lista list = make_list({{"stale", 1}});
    // The entry's data stays in slot 1 while the count says none, so a screen that went by the
    // slots instead of LISTA would show it.
    list.LISTA = 0;

    scores::TULOKSET(list, m.pc.console, m.g);

    EXPECT_EQ(m.rows(), padded({"Kymmenen Parasta Kuskia:", "", "", "    Paina Esc!"}));
    EXPECT_EQ(m.host.keys_left(), 0u);
}

}  // namespace
