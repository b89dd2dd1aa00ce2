// The script language: the parser with its containment rules, printing back, the "*" patterns,
// execution, script list files with global references, and "subscript" inclusion.
#include <gtest/gtest.h>

#include "engine/command.h"
#include "engine/script_state.h"
#include "script_helpers.h"

namespace zg::test {
namespace {

// A compact picture of a tree: begin[...], if[...], if(cond)[...], elseif(cond)[...],
// else(cond)[...], and 'line' for an action.
std::string Describe(const Command& node) {
    // The text is built by recursion: a leaf returns itself in quotes, and an inner node wraps its
    // children's texts, joined by commas, in square brackets.
    std::string out;
    const std::string& kind = node.Kind();
    if (kind == kActionNode) return "'" + node.Text() + "'";
    if (kind == kBeginNode || kind == kIfNode) {
        out = kind;
    } else {
        // Any kind that is not an action, block, conditional, if or elseif prints as "else". The
        // condition is shown exactly as stored, so "if action = a" appears as "if( action = a)"
        // with the blank that followed the keyword.
        out = std::string(kind == kIfBranch       ? "if"
                          : kind == kElseIfBranch ? "elseif"
                                                  : "else") +
              "(" + node.Text() + ")";
    }
    out += "[";
    for (size_t i = 0; i < node.Children().size(); ++i) {
        if (i > 0) out += ", ";
        out += Describe(*node.Children()[i]);
    }
    return out + "]";
}

struct ParseCase {
    const char* what;
    std::vector<std::string> lines;
    const char* tree;
    bool balanced;
    // Printing gives a script that parses to the same tree (not so for an "if" line that
    // breaks the rules by containing "else").
    bool printsBack = true;
};

// Other tests use row 0 by index as a balanced script that prints back unchanged, so keep it
// first. Keywords are found inside longer words: "legend" holds "end", and "mtp otherelse" loses
// its "else" and leaves "mtp other" as the branch's text.
const ParseCase kParseCases[] = {
    {"a conditional with an else inside a block",
     {"begin", "if action = mouseclick", "mtp a", "else", "mtp b", "endif", "end"},
     "begin[if[if( action = mouseclick)['mtp a'], else()['mtp b']]]",
     true},
    {"an elseif chain as the whole script",
     {"if action = a", "mtp 1", "elseif action = b", "mtp 2", "else", "mtp 3", "endif"},
     "if[if( action = a)['mtp 1'], elseif( action = b)['mtp 2'], else()['mtp 3']]",
     true},
    {"blocks and conditionals nested in a branch",
     {"begin", "mtp first", "if action = x*", "begin", "mtp inner", "end", "if action = xy", "mtp deep",
      "endif", "endif", "mtp last", "end"},
     "begin['mtp first', if[if( action = x*)[begin['mtp inner'], if[if( action = xy)['mtp deep']]]], 'mtp "
     "last']",
     true},
    {"upper-case IF is an action", {"begin", "IF action = x", "end"}, "begin['IF action = x']", true},
    {"a statement containing \"end\" closes the block there",
     {"begin", "mtp a", "runstate legend", "mtp b", "end"},
     "begin['mtp a']",
     false},
    {"the first statement is read before any test for \"end\"",
     {"begin", "runstate legend", "end"},
     "begin['runstate legend']",
     true},
    {"a body line containing \"else\" starts a branch",
     {"begin", "if action = a", "mtp otherelse", "endif", "end"},
     "begin[if[if( action = a)[], else(mtp other)[]]]",
     true},
    {"an if line containing \"else\" is an else branch",
     {"if action = elsewhere", "mtp a", "endif"},
     "if[else(if action = where)['mtp a']]",
     true,
     false},
    {"a block that never closes", {"begin", "mtp a"}, "begin['mtp a']", false},
    {"one action", {"mtp a"}, "'mtp a'", true},
};

class ScriptTest : public EngineTest {};

TEST_F(ScriptTest, ParserFollowsTheContainmentRules) {
    for (const ParseCase& c : kParseCases) {
        ScriptState script;
        script.Parse(c.lines);
        // The tree is compared for unbalanced rows as well, because what was read before the fault
        // is kept.
        EXPECT_EQ(Describe(script.Root()), c.tree) << c.what;
        EXPECT_EQ(script.Balanced(), c.balanced) << c.what;
    }
}

TEST_F(ScriptTest, PrintingIsTheInverseOfParsing) {
    for (const ParseCase& c : kParseCases) {
        // This leaves out three rows, the two unbalanced ones and the "if" line holding "else";
        // the test above still checks their trees.
        if (!c.balanced || !c.printsBack) continue;
        ScriptState first;
        first.Parse(c.lines);
        std::vector<std::string> printed;
        first.PrintScript(printed);
        ScriptState second;
        second.Parse(printed);
        EXPECT_TRUE(first.Root().SameTree(second.Root())) << c.what;
        // Comparing with the written tree as well means the test does not rest on SameTree alone.
        EXPECT_EQ(Describe(second.Root()), c.tree) << c.what;
    }
    // Canonical scripts print back line for line.
    ScriptState script;
    // This is stricter than the loop, which accepts different text as long as it parses to the
    // same tree.
    script.Parse(kParseCases[0].lines);
    std::vector<std::string> printed;
    script.PrintScript(printed);
    EXPECT_EQ(printed, kParseCases[0].lines);
}

TEST_F(ScriptTest, UnbalancedScriptsAreKeptAndReportedWithTheirFile) {
    // The log must exist before anything is parsed, as its constructor installs it in Globals().
    // Its destructor takes it out again and deletes the folder.
    TempEventLog log;
    ScriptState ok;
    ok.Parse(kParseCases[0].lines, "\\Info\\ok.txt");
    EXPECT_TRUE(log.Lines().empty());

    ScriptState broken;
    // The name is set before Parse because the report written during parsing quotes it.
    broken.SetName("broken");
    broken.Parse(std::vector<std::string>{"begin", "mtp a"}, "\\Info\\Doll\\broken.txt");
    EXPECT_EQ(Describe(broken.Root()), "begin['mtp a']");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Script broken in \\Info\\Doll\\broken.txt is unbalanced"), std::string::npos)
        << lines[0];
}

TEST_F(ScriptTest, MalformedConditionsAreDataErrors) {
    ScriptState script;
    script.Parse(std::vector<std::string>{"if action =", "mtp a", "elseif colour = red", "mtp b", "endif"},
                 "cond.txt");
    ASSERT_EQ(dataErrors.size(), 2u);
    EXPECT_EQ(dataErrors[0].rfind("cond.txt:1: ", 0), 0u) << dataErrors[0];
    EXPECT_EQ(dataErrors[1].rfind("cond.txt:3: ", 0), 0u) << dataErrors[1];
    // Neither branch can match; running it does nothing and does not crash.
    RecordingObject target;
    KeyedCollection<variable> vars;
    // The value is "red" on purpose: if the second condition ignored its variable's name, "mtp b"
    // would run and the test would fail.
    vars.Add("action", variable{"action", "string", "red"});
    script.Execute(vars, target);
    EXPECT_TRUE(target.statements.empty());
}

TEST_F(ScriptTest, StarPatterns) {
    struct Case {
        const char* pattern;
        const char* value;
        bool matches;
    };
    // With a leading star the rest must end the value at its first occurrence: in
    // "mouseclickmouseclick" that occurrence ends after 10 of 20 characters, so there is no match.
    // By the same rule a lone star finds its empty rest at position 0, which ends only an empty
    // value.
    const Case cases[] = {
        {"*mouseclick", "mouseclick", true},
        {"*mouseclick", "headmouseclick", true},
        {"*mouseclick", "mouseclickmouseclick", false},  // the first occurrence must end the value
        {"*mouseclick", "mouseclicknot", false},
        {"head*", "headmouseover", true},
        {"head*", "HEADMouseOver", true},
        {"head*", "forehead", false},
        {"mouseclick", "MouseClick", true},
        {"mouseclick", "mouseclicknot", false},
        {"*", "", true},
        {"*", "x", false},
    };
    // PatternMatches takes the value first and the pattern second, the reverse of the order in the
    // rows.
    for (const Case& c : cases)
        EXPECT_EQ(PatternMatches(c.value, c.pattern), c.matches) << c.pattern << " " << c.value;
}

TEST_F(ScriptTest, ExecutionRunsTheFirstMatchingBranch) {
    ScriptState script;
    // The "!=" acts like "=", so "mtp head" runs for values that do start with "head".
    // "headmouseclick" fits both conditions, and only the first branch runs.
    // "mouseclickmouseclick" fits neither and reaches the else.
    script.Parse(std::vector<std::string>{"begin", "mtp before", "if action = *mouseclick", "mtp tail",
                                          "elseif action != head*", "mtp head", "else", "mtp other", "endif",
                                          "end"});
    struct Case {
        const char* action;
        std::vector<std::string> statements;
    };
    const Case cases[] = {
        {"mouseclick", {"mtp before", "mtp tail"}},    {"headmouseclick", {"mtp before", "mtp tail"}},
        {"HeadMouseOver", {"mtp before", "mtp head"}},  // the comparison word is not read
        {"mouseovernot", {"mtp before", "mtp other"}}, {"mouseclickmouseclick", {"mtp before", "mtp other"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh target, so statements from one run cannot leak into the next
        // comparison.
        RecordingObject target;
        KeyedCollection<variable> vars;
        vars.Add("action", variable{"action", "string", c.action});
        script.Execute(vars, target);
        EXPECT_EQ(target.statements, c.statements) << c.action;
    }
    // A condition on a variable the run does not have matches nothing.
    ScriptState other;
    other.Parse(std::vector<std::string>{"if colour = red", "mtp a", "endif"});
    RecordingObject target;
    KeyedCollection<variable> vars;
    vars.Add("action", variable{"action", "string", "red"});
    other.Execute(vars, target);
    EXPECT_TRUE(target.statements.empty());
}

TEST_F(ScriptTest, AReleasedTargetIsNotCalledInto) {
    ScriptState script;
    script.Parse(std::vector<std::string>{"begin", "mtp a", "end"});
    auto target = std::make_shared<RecordingObject>();
    // The qualified name calls the base class version directly, past any override. The shared
    // pointer keeps the object itself alive, so its list can still be read after the run.
    target->GameObject::Release(true);
    KeyedCollection<variable> vars;
    vars.Add("action", variable{"action", "string", "x"});
    script.Execute(vars, *target);
    EXPECT_TRUE(target->statements.empty());
}

TEST_F(ScriptTest, ScriptListReadsOwnScriptsGlobalReferencesAndSubscripts) {
    auto cheer = std::make_shared<ScriptState>();
    cheer->SetName("cheer");
    cheer->Parse(std::vector<std::string>{"mtp hooray"});
    // The global script has to be registered before the doll is loaded, because the reference is
    // looked up during loading; the next test shows the result without it.
    Globals().GlobalScriptStates.Add("cheer", cheer);

    auto doll = Load("\\Info\\Doll\\dollheader.txt");
    ASSERT_NE(doll, nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(dataErrors.empty()) << dataErrors.front();
    EXPECT_TRUE(dialogs.boxes.empty());
    auto& scripts = doll->ScriptStates();
    ASSERT_EQ(scripts.Count(), 3u);
    // KeyAt counts from 1, and the keys keep the order of the list file.
    EXPECT_EQ(scripts.KeyAt(1), "dollscript");
    EXPECT_EQ(scripts.KeyAt(2), "dollextra");  // "<objectname>extra"
    EXPECT_EQ(scripts.KeyAt(3), "cheer");
    // Find ignores case and returns a pointer to the stored shared pointer, so this compares
    // object identity and not just content.
    EXPECT_EQ(*scripts.Find("CHEER"), cheer);  // shared, not copied
    EXPECT_TRUE((*scripts.Find("dollscript"))->Balanced());

    // The included file's lines stand in place of the "subscript" line; its own "subscript"
    // line is taken as it is, and its blank line is left out.
    const ScriptState& extra = **scripts.Find("dollextra");
    // Inclusion goes one level deep: the "subscript" line inside the included file ends up as an
    // ordinary action.
    EXPECT_EQ(Describe(extra.Root()),
              "begin['mtp part_one', 'mtp part_two', 'subscript <CurrentDirectory>\\nested.txt']");
}

TEST_F(ScriptTest, AMissingGlobalScriptIsSkippedAndReported) {
    auto doll = Load("\\Info\\Doll\\dollheader.txt");
    ASSERT_NE(doll, nullptr);
    // The two scripts of the doll's own still load. This count needs a global list with no "cheer"
    // left over from another test.
    EXPECT_EQ(doll->ScriptStates().Count(), 2u);
    ASSERT_EQ(dataErrors.size(), 1u);
    EXPECT_NE(dataErrors[0].find("dollscripts.txt:7"), std::string::npos) << dataErrors[0];
    EXPECT_NE(dataErrors[0].find("cheer"), std::string::npos);
}

TEST_F(ScriptTest, ReadScriptFileResolvesSubscriptsThroughTheCaller) {
    // Records each path handed to the callback. It arrives as written in the file, with
    // "<CurrentDirectory>" still in place, and the callback's answer is the file that gets read.
    std::vector<std::string> asked;
    const auto lines =
        ReadScriptFile(Globals().AppPath + "\\Info\\Doll\\extra.txt", [&asked](const std::string& written) {
            asked.push_back(written);
            return std::string("\\Info\\Doll\\extrapart.txt");
        });
    // Exactly one request is expected, since the nested "subscript" line is not followed.
    ASSERT_EQ(asked, std::vector<std::string>{"<CurrentDirectory>\\extrapart.txt"});
    // The five lines are "begin", three from the included file and "end".
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].text, "mtp part_one");
    EXPECT_EQ(lines[1].line, 1);
    EXPECT_NE(lines[1].file.find("extrapart.txt"), std::string::npos);
    // The blank line is dropped from the result but still counted, so numbers match the file on
    // disk.
    EXPECT_EQ(lines[2].line, 3);  // after the blank line
    EXPECT_EQ(lines[4].text, "end");
}

}  // namespace
}  // namespace zg::test
