/*
 * Checks how play script text becomes a list of commands and a list of errors, without starting
 * the game. ParsePlayScript reads text line by line through a table of verbs, and LoadPlayScript
 * does the same for a file and splices in its includes. A bad line adds an error and no command,
 * while the lines around it are still read, so the tests look at both lists. The last tests cover
 * two helpers on their own: reading durations and comparing shown values.
 */
#include "app/PlayScript.h"

#include <gtest/gtest.h>

#include <ostream>

#include "app/AppTestSupport.h"
#include "app/PlayVerbs.h"
#include "app/ScriptRunner.h"

namespace dog {
namespace {

// Every verb form of the language, so none is left out of the parser.
constexpr const char* kEveryVerb = R"play(
# a comment line
start
start Menu   # a trailing comment
wait 1.5
wait 0
wait-until scene Level
wait-until scene Level within 12
tap Canvas/Play
tap "Canvas/Play Button"
call Door.Open
call Door.Speed 2
call Door.Ratio -0.5
call Door.Lock true
call Door.Say "a \"quoted\" word \\ # not a comment"
call Root/Door:Door.Follow @Dog/Head
touch axis Horizontal -1
touch hold Jump
touch release Jump
key down space
key up "left shift"
button down Fire1
button up Fire1
move Dog to 1,2.5,-3
move tag:Player to Spawn/Point
ads fill on
ads fill off rewarded
ads reward
ads close
ads fail-show
net offline
net carrier
net wifi
clock advance 1h30m
app pause
app resume
expect scene Menu
expect store coins >= 10
expect store name == "Rex"
expect store gone == absent
expect store here != absent
expect active Canvas/Play
expect inactive Canvas/Hidden
expect text Canvas/Title == "Hello"
expect field Door.open == true
expect field Root/Door:Door.label != not-interactable
expect event "level_start"
expect event "level_start" count 2
expect log "saved"
expect log "saved" count 0
expect sound bark count 3
dump store
dump scene
dump events
)play";

// Commands are picked by their position in kEveryVerb, counting from 0 and skipping blank and
// comment lines. A new line in the middle of that script shifts every index after it as well as
// the total of 52; one added at the end changes the total and the final check.
TEST(PlayScript, EveryVerbParses) {
    PlayScript s = ParsePlayScript(kEveryVerb, "all.play");
    for (auto& e : s.errors) ADD_FAILURE() << e;
    ASSERT_EQ(s.commands.size(), 52u);

    const Command& start = s.commands[0];
    EXPECT_EQ(start.verb, "start");
    // A verb of two words is stored as one name with a space between them.
    EXPECT_EQ(s.commands[23].verb, "ads fill");
    // `start` without a scene falls back to this one.
    EXPECT_EQ(start.name, "Firstloading");
    EXPECT_EQ(start.line, 3);  // lines count from 1, blank and comment lines included
    EXPECT_EQ(s.commands[1].name, "Menu");
    EXPECT_DOUBLE_EQ(s.commands[2].seconds, 1.5);
    EXPECT_DOUBLE_EQ(s.commands[4].seconds, 30);  // wait-until's default limit
    EXPECT_DOUBLE_EQ(s.commands[5].seconds, 12);
    EXPECT_EQ(s.commands[7].path, "Canvas/Play Button");

    // Inside quotes a backslash escapes a quote or another backslash, and `#` is plain text
    // instead of the start of a comment.
    const Command& say = s.commands[12];
    EXPECT_EQ(say.value.kind, ScriptValue::Kind::String);
    EXPECT_EQ(say.value.text, "a \"quoted\" word \\ # not a comment");
    // The kind of a value follows from how it is written: 2 is an Int, -0.5 a Float, true a Bool.
    EXPECT_EQ(s.commands[9].value.kind, ScriptValue::Kind::Int);
    EXPECT_EQ(s.commands[9].value.i, 2);
    EXPECT_EQ(s.commands[10].value.kind, ScriptValue::Kind::Float);
    EXPECT_DOUBLE_EQ(s.commands[10].value.f, -0.5);
    EXPECT_EQ(s.commands[11].value.kind, ScriptValue::Kind::Bool);

    // The part before the colon is the object path, and the rest splits at the dot into type and
    // member. The `@` marks the value as an object and is dropped from its text.
    const Command& follow = s.commands[13];
    EXPECT_EQ(follow.member.path, "Root/Door");
    EXPECT_EQ(follow.member.type, "Door");
    EXPECT_EQ(follow.member.member, "Follow");
    EXPECT_EQ(follow.value.kind, ScriptValue::Kind::Object);
    EXPECT_EQ(follow.value.text, "Dog/Head");

    EXPECT_EQ(s.commands[18].name, "left shift");
    const Command& move = s.commands[21];
    // ASSERT, because the next line dereferences the optional. Three numbers with commas fill
    // toPosition; any other target, as in the next command, is kept in toPath.
    ASSERT_TRUE(move.toPosition);
    EXPECT_FLOAT_EQ(move.toPosition->z, -3.0f);
    EXPECT_EQ(s.commands[22].path, "tag:Player");
    EXPECT_EQ(s.commands[22].toPath, "Spawn/Point");
    // The ad kind that follows on or off is stored in `path`.
    EXPECT_EQ(s.commands[24].path, "rewarded");
    EXPECT_FALSE(s.commands[24].on);
    // 1h30m is 3600 + 1800 seconds.
    EXPECT_DOUBLE_EQ(s.commands[31].seconds, 5400);

    const Command& absent = s.commands[37];
    // The bare word absent has a kind of its own, so it cannot be mistaken for a stored string.
    // The quoted "Rex" one command earlier is a String.
    EXPECT_EQ(absent.value.kind, ScriptValue::Kind::Absent);
    EXPECT_EQ(s.commands[36].value.kind, ScriptValue::Kind::String);
    EXPECT_EQ(s.commands[35].op, CompareOp::Ge);
    // An unquoted word such as not-interactable is accepted here as a Word, whereas `call
    // Door.Open open` is refused in the table of bad lines.
    EXPECT_EQ(s.commands[43].value.kind, ScriptValue::Kind::Word);
    EXPECT_EQ(s.commands[43].value.text, "not-interactable");
    // `count` is an optional: left out it is empty, which differs from the explicit `count 0` two
    // checks down. Test it for presence, not for being nonzero.
    EXPECT_FALSE(s.commands[44].count);
    EXPECT_EQ(s.commands[45].count, 2);
    EXPECT_EQ(s.commands[47].count, 0);
    EXPECT_EQ(s.commands.back().verb, "dump events");
}

// One row of the error table. The stream operator makes a failing test print the script line
// instead of the raw bytes of the struct.
struct BadLine {
    const char* line;
    const char* message;  // part of the error after "bad.play:3: "
    friend std::ostream& operator<<(std::ostream& os, const BadLine& b) { return os << b.line; }
};

class PlayScriptErrors : public ::testing::TestWithParam<BadLine> {};

// The script has four lines with the bad one third, so one error and two commands (`start` and
// `wait`) must come out. Exactly one error is allowed, so a bad line must not set off a second
// message.
TEST_P(PlayScriptErrors, NameFileAndLine) {
    // Two lines before the bad one: the error must count them.
    std::string text = "# header\nstart Demo\n" + std::string(GetParam().line) + "\nwait 1\n";
    PlayScript s = ParsePlayScript(text, "bad.play");
    ASSERT_EQ(s.errors.size(), 1u) << GetParam().line;
    // rfind with position 0 can match only at the start, so this is a prefix test. The message
    // itself is then searched for anywhere in the error.
    EXPECT_EQ(s.errors[0].rfind("bad.play:3: ", 0), 0u) << s.errors[0];
    EXPECT_NE(s.errors[0].find(GetParam().message), std::string::npos) << s.errors[0];
    EXPECT_EQ(s.commands.size(), 2u);  // the good lines are still read
}

// Each row is a line that must fail in just one way, with enough of the message to tell that way
// from the others. The limits are checked after the number has been read: 1e15 is a valid number
// but over 3600 seconds, and 4000d is a valid duration but over 3650d.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayScriptErrors,
    ::testing::Values(
        BadLine{"jump 3", "unknown verb 'jump'"}, BadLine{"wait", "missing seconds to wait"},
        BadLine{"wait soon", "'soon' is not a number"}, BadLine{"wait -1", "cannot be negative"},
        BadLine{"wait 1 2", "unexpected '2'"}, BadLine{"tap", "missing an object path"},
        BadLine{"expect log \"never closed", "unterminated quoted string"},
        BadLine{"expect log \"a\"b", "followed by a space"},
        BadLine{"expect store coins = 3", "'=' is not a comparison"},
        BadLine{"expect store coins < absent", "absent compares only with == or !="},
        BadLine{"expect store coins ==", "missing a value"},
        BadLine{"expect field Door == 1", "expected TYPE.FIELD or PATH:TYPE.FIELD"},
        BadLine{"expect nothing", "expected scene|store|"},
        BadLine{"expect log \"x\" count many", "'many' is not a count"},
        BadLine{"expect log \"x\" times 2", "expected count"},
        BadLine{"call Door", "expected TYPE.OP or PATH:TYPE.OP"},
        BadLine{"call :Door.Open", "empty object path"},
        BadLine{"call Door.Open open", "'open' is not a value"},
        BadLine{"key sideways a", "expected down|up"},
        BadLine{"ads latency -1", "latency: seconds cannot be negative"},
        BadLine{"drive to guide within 1e72", "within: at most 3600 seconds at a time"},
        BadLine{"ads paid", "missing a revenue value"},
        BadLine{"ads watch", "expected fill|fail-load|latency|reward"},
        BadLine{"expect ad banner visible", "expected shown|hidden"},
        BadLine{"move Dog to 1,2", "is not a position"}, BadLine{"move Dog 1,2,3", "expected to"},
        BadLine{"clock advance soon", "is not a duration"},
        BadLine{"net dialup", "expected offline|carrier|wifi"},
        BadLine{"touch axis Horizontal", "missing an axis value"},
        BadLine{"dump everything", "expected store|scene|events"},
        // Numbers that would overflow a frame count or the clock, or hang the run.
        BadLine{"wait 1e300", "at most 3600 seconds"}, BadLine{"wait 1e15", "at most 3600 seconds"},
        BadLine{"wait-until scene Menu within 1e9", "within: at most 3600 seconds"},
        BadLine{"clock advance 300000000000", "at most 3650d"},
        BadLine{"clock advance 4000d", "at most 3650d"},
        // Names that do not exist are refused with the known ones.
        BadLine{"key down Spacee", "there is no key 'Spacee' (keys: a, b,"},
        BadLine{"key up shiftt", "left shift"}));

// A good line between two bad ones shows that parsing goes on after the first error and that line
// numbers stay right.
TEST(PlayScript, EveryBadLineIsReported) {
    PlayScript s = ParsePlayScript("wait x\nstart\nfrob\n", "two.play");
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_EQ(s.errors[0].rfind("two.play:1: ", 0), 0u);
    EXPECT_EQ(s.errors[1].rfind("two.play:3: ", 0), 0u);
}

// A subsystem's verb goes into the table alone: parsed, listed and replaced
// without the parser knowing it.
TEST(PlayScript, VerbTableTakesAVerbFromOutside) {
    // Starts from the core verbs because the script below also uses `start`. An entry gives the
    // verb, its usage text and the function that reads its arguments into the Command.
    PlayVerbs verbs;
    AddCoreVerbs(verbs);
    verbs.Add({"bark", "bark NAME [loud]",
               [](ScriptLine& l, Command& c) {
                   // The argument describes what is expected and ends up in the error: `bark`
                   // alone gives "missing a dog", followed by the usage text.
                   c.name = l.Word("a dog");
                   // AtEnd comes first because the word is optional. `bark Rex` must leave `on`
                   // false without asking OneOf for a word that is not there.
                   c.on = !l.AtEnd() && l.OneOf("loud", {"loud"}) == "loud";
               },
               nullptr});
    PlayScript s =
        ParsePlayScript("start\nbark Rex loud\nbark\nbark Rex softly\nhowl\n", "v.play", verbs);
    // Of five lines only `start` and `bark Rex loud` are good. The other three fail on a missing
    // name, a wrong optional word and an unknown verb.
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[1].verb, "bark");
    EXPECT_EQ(s.commands[1].name, "Rex");
    EXPECT_TRUE(s.commands[1].on);
    // The command points at the entry in the table that parsed it, so that table has to stay alive
    // while its commands are in use.
    EXPECT_EQ(s.commands[1].def, verbs.Find("bark"));
    ASSERT_EQ(s.errors.size(), 3u);
    EXPECT_NE(s.errors[0].find("v.play:3: missing a dog (usage: bark NAME [loud])"),
              std::string::npos)
        << s.errors[0];
    EXPECT_NE(s.errors[1].find("v.play:4: expected loud"), std::string::npos) << s.errors[1];
    EXPECT_NE(s.errors[2].find("unknown verb 'howl'"), std::string::npos);
    EXPECT_NE(s.errors[2].find("bark"), std::string::npos) << "the known verbs are listed";

    // The standard table does not know it.
    EXPECT_EQ(PlayVerbs::Standard().Find("bark"), nullptr);
    // Guards the check above: a table that was empty would also fail to find `bark`.
    EXPECT_NE(PlayVerbs::Standard().Find("expect"), nullptr);
}

// A shared preamble is written once; errors name the included line and the include.
TEST(PlayScript, IncludeSplicesAnotherScriptsLines) {
    // An include path is taken from the folder of the file that names it: main.play writes
    // common/boot.play, while loop.play inside common names itself without the folder.
    test::TempDir dir;
    dir.Write("common/boot.play", "start Demo\nwait 1\n");
    dir.Write("common/bad.play", "wait 1\nwiat 2\n");
    dir.Write("common/loop.play", "include loop.play\n");
    auto main = dir.Write(
        "main.play", "include common/boot.play\nexpect scene Demo\ninclude common/boot.play\n");
    PlayScript s = LoadPlayScript(main.string());
    // The streamed errors[0] is evaluated only when the check fails, so an empty list is not
    // indexed.
    EXPECT_TRUE(s.errors.empty()) << s.errors[0];
    // Two commands from boot.play, one from main.play, then two from boot.play again. Including a
    // file twice is fine as long as it is not still open.
    ASSERT_EQ(s.commands.size(), 5u);
    EXPECT_EQ(s.commands[0].verb, "start");
    EXPECT_EQ(s.commands[1].where, (dir.path() / "common/boot.play").string() +
                                       ":2 (included from " + main.string() + ":1)");
    EXPECT_EQ(s.commands[2].where, "");  // the script's own line
    EXPECT_EQ(s.commands[2].line, 2);

    struct Case {
        const char* text;
        const char* message;
    };
    // main.play is rewritten for each case. An error inside an included file names that file and
    // its line, while a file that cannot be opened is blamed on the include line.
    for (const Case& c : std::initializer_list<Case>{
             {"include common/bad.play\n", "bad.play:2 (included from "},
             {"include common/loop.play\n", "include cycle: 'loop.play' is already open"},
             {"include nowhere.play\n", "main.play:1: cannot include 'nowhere.play'"},
             {"include\n", "missing a play script to include"},
         }) {
        dir.Write("main.play", c.text);
        PlayScript bad = LoadPlayScript(main.string());
        ASSERT_EQ(bad.errors.size(), 1u) << c.text;
        EXPECT_NE(bad.errors[0].find(c.message), std::string::npos) << bad.errors[0];
    }
}

// A file that cannot be read is reported in `errors` like a bad line, so callers have one place to
// look.
TEST(PlayScript, UnreadableFileIsOneError) {
    PlayScript s = LoadPlayScript("/nonexistent/dir/x.play");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_NE(s.errors[0].find("/nonexistent/dir/x.play"), std::string::npos);
}

// A bare number means seconds. Once a unit has been used each number needs one, so 1h30 is refused
// while 1h30m gives 5400. A unit without a number, an unknown unit and a negative value give
// nullopt, not zero.
TEST(PlayScript, Durations) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    for (const Case& c : std::initializer_list<Case>{{"24h", 86400},
                                                     {"90m", 5400},
                                                     {"5s", 5},
                                                     {"1h30m", 5400},
                                                     {"2d", 172800},
                                                     {"0.5h", 1800},
                                                     {"45", 45},
                                                     {"", std::nullopt},
                                                     {"h", std::nullopt},
                                                     {"5", 5},
                                                     {"5x", std::nullopt},
                                                     {"1h30", std::nullopt},
                                                     {"-5s", std::nullopt},
                                                     {"-5", std::nullopt}})
        EXPECT_EQ(ParseDuration(c.text), c.seconds) << c.text;
}

// Both sides arrive as text. If both read as numbers they are compared with a small tolerance:
// 0.00003 off 90 is equal, 0.1 off is not. If either is not a number, as with 3 and three, the
// texts are compared.
TEST(PlayScript, ComparisonsAreNumericWhenBothSidesAreNumbers) {
    struct Case {
        const char* found;
        CompareOp op;
        const char* expected;
        bool result;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"90.00003", CompareOp::Eq, "90", true},  // float rounding is absorbed
             {"90.1", CompareOp::Eq, "90", false},
             {"10", CompareOp::Gt, "9", true},  // numbers, not "10" < "9" as text
             {"10", CompareOp::Lt, "9", false},
             {"5", CompareOp::Le, "5.00001", true},
             {"5", CompareOp::Lt, "5.00001", false},  // equal within tolerance is not less
             {"5", CompareOp::Ge, "5", true},
             {"5", CompareOp::Ne, "6", true},
             {"active", CompareOp::Eq, "active", true},
             {"active", CompareOp::Eq, "inactive", false},
             {"abc", CompareOp::Lt, "abd", true},
             {"3", CompareOp::Eq, "three", false}})
        EXPECT_EQ(CompareShown(c.found, c.op, c.expected), c.result)
            << c.found << " " << CompareOpText(c.op) << " " << c.expected;
}

}  // namespace
}  // namespace dog
