// ambivell-host desktop with a home of its own: the drop-in it writes for
// each of the effect's programs and for a gain, the folder XDG_CONFIG_HOME
// names, the bundle found where PipeWire looks, removal, and every refusal
// with its message, status and the configuration left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "audio_fixture.h"
#include "cli_paths.h"
#include "test_plugin.h"

namespace {

namespace fs = std::filesystem;

// Drives the host's desktop command through a fixture that points the environment at a scratch
// home, then judges it by exit status, output texts and the files found afterwards. The
// environment is state shared by the whole test program, so a test changes it before it calls
// desktop(), and TearDown puts it back. Snapshots of folders with their contents reveal stray
// files as well as altered ones. The refusals are rows of a table run on the same fixture, with an
// obstacle or other variables set up first. The bundle's folder, the released sink and its program
// name come from variables that must be set for the test run.
constexpr const char* kDropIn = ".config/pipewire/pipewire.conf.d/ambivell-wide.conf";
// A file of the user's own beside ours, which nothing may touch.
constexpr const char* kOtherFile = ".config/pipewire/pipewire.conf.d/50-mine.conf";
constexpr const char* kOtherText = "context.properties = { default.clock.rate = 44100 }\n";

std::string environment(const char* name) {
    // getenv gives null for an unset variable, from which no std::string may be built; unset and
    // empty therefore look the same to callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Every file and folder below root with what each file holds.
std::map<std::string, std::string> treeOf(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        // Folders get an entry too, so a folder that was created and left empty still makes two
        // snapshots differ.
        tree[name] = entry.is_regular_file() ? readBytes(entry.path().string()) : "(folder)";
    }
    return tree;
}

// The gain the drop-in gives the plug-in's control port.
std::optional<float> gainIn(const std::string& text) {
    const std::string key = "control = { \"gain\" = ";
    const size_t at = text.find(key);
    // An empty optional equals no float, so a drop-in without the control fails the comparison
    // instead of passing as gain 0.
    if (at == std::string::npos) return std::nullopt;
    // strtof stops at the first character that is no part of the number, so the rest of the line
    // needs no trimming.
    return std::strtof(text.c_str() + at + key.size(), nullptr);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs the host with HOME in a scratch folder of its own, LV2_PATH at the
// built bundle and no XDG_CONFIG_HOME, and puts the environment back after.
class Desktop : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "LV2_PATH"}) {
            // Variables that are unset get no entry, which is how TearDown tells unset from empty.
            if (const char* value = std::getenv(name)) saved[name] = value;
        }
        setenv("HOME", home.path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        setenv("LV2_PATH", lv2Folder().c_str(), 1);
        // Made ahead so that the user's own file can lie beside the drop-in; creating missing
        // folders is tested separately, with XDG_CONFIG_HOME.
        fs::create_directories(home.file(".config/pipewire/pipewire.conf.d"));
        writeBytes(home.file(kOtherFile), kOtherText);
    }
    void TearDown() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "LV2_PATH"}) {
            // A variable that was unset before is unset again, since setting it to an empty text
            // would be a different state.
            if (saved.count(name))
                setenv(name, saved[name].c_str(), 1);
            else
                unsetenv(name);
        }
    }
    static std::string lv2Folder() { return environment("AMBIVELL_LV2_FOLDER"); }
    // The arguments come by value so that the command's name can go in front: {"--gain", "0.5"}
    // runs as desktop --gain 0.5.
    ProgramResult desktop(std::vector<std::string> args) {
        args.insert(args.begin(), "desktop");
        return runHost(args);
    }

    // GoogleTest builds a new fixture object for each test, so no drop-in carries over from one
    // test to the next.
    ScratchFolder home;
    std::map<std::string, std::string> saved;
};

// Every program of the effect that carries a preset (the bank's unused
// slots read "Tu programa N" and carry none, in LV2 as in the command).
TEST_F(Desktop, WritesEachProgramsGainAsTheEffectHasIt) {
    // The expected names and gains come from the effect itself, loaded here, not from a list. The
    // host is declared before the plug-in made with it, so it is destroyed after it.
    PluginHost host;
    const auto plugin = createPlugin(host);
    int named = 0;
    for (VstInt32 program = 0; program < plugin->effect()->numPrograms; ++program) {
        // The name and the parameter read below are those of the current program, so the switch
        // has to come first.
        plugin->dispatch(effSetProgram, 0, program);
        const std::string name = plugin->text(effGetProgramName);
        const float value = plugin->getParameter(0);
        SCOPED_TRACE(name);
        const ProgramResult written = desktop({"--program", name});
        // rfind with position 0 matches at the start alone. Such a slot must be refused, and the
        // loop goes on before it would read the drop-in an earlier program left.
        if (name.rfind("Tu programa ", 0) == 0) {
            EXPECT_EQ(written.status, 2);
            EXPECT_TRUE(contains(written.err, "no program named \"" + name + "\"")) << written.err;
            continue;
        }
        ++named;
        ASSERT_EQ(written.status, 0) << written.err;
        const std::string text = readBytes(home.file(kDropIn));
        // Compared without tolerance: the decimal text must carry enough digits to give back the
        // same float.
        EXPECT_EQ(gainIn(text), value) << text;
        EXPECT_TRUE(contains(text, "program \"" + name + "\"")) << text;
        EXPECT_TRUE(contains(written.out, "program \"" + name + "\"")) << written.out;
        // The file is the one --print shows.
        const ProgramResult printed = desktop({"--program", name, "--print"});
        EXPECT_EQ(printed.status, 0) << printed.err;
        EXPECT_EQ(printed.out, text);
    }
    // Keeps the loop from passing with every slot skipped; the four are those the UnknownProgram
    // refusal lists.
    EXPECT_EQ(named, 4);
    // Ours, and nothing else beside the user's own file: no temporary file left.
    EXPECT_EQ(treeOf(home.file(".config/pipewire/pipewire.conf.d")).size(), 2u);
    EXPECT_EQ(readBytes(home.file(kOtherFile)), kOtherText);
}

TEST_F(Desktop, TheReleasedSinkIsWhatTheCommandWrites) {
    const ProgramResult printed = desktop({"--program", environment("AMBIVELL_DESKTOP_PROGRAM"), "--print"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    // The whole text is compared, so a change to what the command generates also needs the
    // released file renewed.
    EXPECT_EQ(printed.out, readBytes(environment("AMBIVELL_DESKTOP_SINK")));
    // This first line matters beyond looks: a file that starts otherwise is refused as not the
    // host's own, both for replacing and for removing.
    EXPECT_EQ(printed.out.rfind("# ambivell-host desktop:", 0), 0u) << printed.out;
    EXPECT_TRUE(contains(printed.out, "flags = [ nofail ]")) << printed.out;
    EXPECT_TRUE(contains(printed.out, "node.description = \"Ambivell wide\"")) << printed.out;
}

TEST_F(Desktop, AGainIsWrittenSoThatItReadsBackTheSame) {
    // Both ends of the range, plus 0.123456789, which has more digits than a float holds. The
    // expected value is therefore the float nearest to the argument, not its decimal text.
    for (const char* gain : {"0", "0.3", "0.123456789", "1"}) {
        SCOPED_TRACE(gain);
        const ProgramResult written = desktop({"--gain", gain});
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(gainIn(readBytes(home.file(kDropIn))), std::strtof(gain, nullptr));
        EXPECT_TRUE(contains(written.out, "set with --gain")) << written.out;
    }
}

// The steps build on each other: wrote, unchanged, replaced, removed, nothing to remove. Each one
// needs the file as the step before left it.
TEST_F(Desktop, ReplacesItsOwnFileAndRemovesItAgain) {
    ProgramResult result = desktop({"--gain", "0.5"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("wrote " + home.file(kDropIn) + ": ", 0), 0u) << result.out;
    EXPECT_TRUE(contains(result.out, "systemctl --user restart pipewire")) << result.out;
    EXPECT_TRUE(contains(result.out, "\"Ambivell wide\"")) << result.out;
    EXPECT_TRUE(contains(result.out, "pw-cli set-param ambivell-wide Props")) << result.out;

    // The same gain gives the same text, which is reported as unchanged rather than replaced.
    result = desktop({"--gain", "0.5"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("unchanged: " + home.file(kDropIn), 0), 0u) << result.out;

    result = desktop({"--program", "Mega-estereo"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("replaced " + home.file(kDropIn), 0), 0u) << result.out;
    EXPECT_EQ(gainIn(readBytes(home.file(kDropIn))), 1.0f);

    result = desktop({"--remove"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("removed " + home.file(kDropIn), 0), 0u) << result.out;
    EXPECT_TRUE(contains(result.out, "systemctl --user restart pipewire")) << result.out;
    EXPECT_FALSE(fileExists(home.file(kDropIn)));

    result = desktop({"--remove"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Removing what is not there counts as success. The whole output is compared, so no advice to
    // restart may follow when nothing changed.
    EXPECT_EQ(result.out, "nothing to remove: " + home.file(kDropIn) + " does not exist\n");
    EXPECT_EQ(treeOf(home.file(".config/pipewire/pipewire.conf.d")),
              (std::map<std::string, std::string>{{"50-mine.conf", kOtherText}}));
}

TEST_F(Desktop, FollowsXdgConfigHomeAndMakesTheFolders) {
    ScratchFolder config;
    // The slash at the end must not be doubled in the reported path, and "nested" does not exist
    // yet, so the command has several levels of folders to make.
    setenv("XDG_CONFIG_HOME", (config.path() + "/nested/").c_str(), 1);
    const ProgramResult result = desktop({"--program", "Es-tereo"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string path = config.path() + "/nested/pipewire/pipewire.conf.d/ambivell-wide.conf";
    EXPECT_TRUE(fileExists(path));
    EXPECT_TRUE(contains(result.out, "wrote " + path)) << result.out;
    // Checked before the second run, which does write below HOME.
    EXPECT_FALSE(fileExists(home.file(kDropIn)));

    // A relative one is no XDG_CONFIG_HOME at all.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // The same file as without the variable: HOME's .config is used instead.
    EXPECT_EQ(desktop({"--program", "Es-tereo"}).status, 0);
    EXPECT_TRUE(fileExists(home.file(kDropIn)));
}

// Without LV2_PATH the bundle is found where lilv looks by default, as a
// PipeWire started by systemd finds it.
TEST_F(Desktop, FindsTheBundleInTheUsersLv2Folder) {
    unsetenv("LV2_PATH");
    fs::create_directories(home.file(".lv2"));
    // The link gives the bundle a path below the scratch home, and the output must name that path,
    // not the build folder it leads to.
    fs::create_directory_symlink(lv2Folder() + "/Ambivell.lv2", home.file(".lv2/Ambivell.lv2"));
    const ProgramResult result = desktop({"--program", "Abieeerto"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "plug-in: " + home.file(".lv2/Ambivell.lv2/"))) << result.out;
    // The counterpart of the next test: a bundle found without LV2_PATH needs no note.
    EXPECT_FALSE(contains(result.out, "note:")) << result.out;
}

TEST_F(Desktop, SaysWhenOnlyLv2PathLeadsToTheBundle) {
    for (const char* folder : {"/usr/lib/lv2", "/usr/local/lib/lv2", "/usr/lib/x86_64-linux-gnu/lv2"}) {
        // A bundle installed on the system would be found without LV2_PATH too, so the note could
        // not be expected and the test is skipped.
        if (fileExists(std::string(folder) + "/Ambivell.lv2/manifest.ttl"))
            GTEST_SKIP() << "this system has the bundle in " << folder;
    }
    // The fixture's LV2_PATH still stands here, and the scratch home has no .lv2 folder.
    const ProgramResult result = desktop({"--program", "Es-tereo"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(contains(result.out, "note:    only LV2_PATH leads there")) << result.out;
}

// One row of the refusals: what is prepared, what is run and what must be said.
struct Refusal {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::string> args;
    // In the table, 2 stands for the command line, program or gain, 3 for a plug-in not found, and
    // 5 for the configuration file and its folder.
    int status;
    // Need not be the whole message: it is searched for in stderr, so a row may give just the
    // telling part.
    std::string message;  // {home} is replaced
    // What is at the drop-in's place beforehand: nothing, a file with this
    // text, or "(folder)".
    std::optional<std::string> inTheWay = std::nullopt;
    // Set for the run; nullopt unsets, "" names an empty folder.
    std::map<std::string, std::optional<std::string>> environment = {};
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// beside the one Desktop derives from.
class Refused : public Desktop, public testing::WithParamInterface<Refusal> {};

TEST_P(Refused, ClearMessageStatusAndNothingChanged) {
    const Refusal& c = GetParam();
    // An optional with an empty text still counts as present: EmptyFileIsNotOurs puts a file of no
    // bytes there, while nullopt leaves the place free.
    if (c.inTheWay) {
        if (*c.inTheWay == "(folder)")
            fs::create_directory(home.file(kDropIn));
        else
            writeBytes(home.file(kDropIn), *c.inTheWay);
    }
    // Lies outside the home, so it does not show in the snapshots, and lasts until the test ends,
    // after the host has run.
    ScratchFolder empty;
    // Rows may set just the variables that SetUp saves; another name would stay changed for the
    // tests that follow.
    for (const auto& [name, value] : c.environment) {
        if (!value)
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value->empty() ? empty.path().c_str() : value->c_str(), 1);
    }
    // Taken after the obstacle is in place, so that the obstacle itself must survive with its
    // contents.
    const auto before = treeOf(home.path());

    const ProgramResult result = desktop(c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    std::string message = c.message;
    // The 6 is the length of "{home}". The loop ends when no placeholder is left, which relies on
    // the home's path not containing one.
    for (size_t at; (at = message.find("{home}")) != std::string::npos;) message.replace(at, 6, home.path());
    // The error must open stderr, with no other line ahead of it.
    EXPECT_EQ(result.err.rfind("error: ", 0), 0u) << result.err;
    EXPECT_TRUE(contains(result.err, message)) << "wanted: " << message << "\ngot: " << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(treeOf(home.path()), before);
}

// It begins with a comment as the host's own files do, but with other words, so a check for a mere
// "#" would not be enough to refuse it.
const std::string kNotOurs = "# my own sink\ncontext.modules = [ ]\n";
// These two strings must stay above kRefusals: globals of one source file are initialised in order
// of definition, and the table copies them while it is built.
const std::string kNotOursMessage = "{home}/" + std::string(kDropIn) +
                                    " exists and is not ambivell-host's (its first line is not \"# ambivell-host "
                                    "desktop: the PipeWire sink \"Ambivell wide\"\"); it was left alone";

// clang-format off
const Refusal kRefusals[] = {
    // The command line.
    {"NoChoice", {}, 2, "desktop needs one of --program NAME, --gain G and --remove"},
    {"ProgramAndGain", {"--program", "Es-tereo", "--gain", "0.5"}, 2, "give only one of --program NAME, --gain G and --remove"},
    {"RemoveAndGain", {"--remove", "--gain", "0.5"}, 2, "give only one of"},
    {"PrintWithRemove", {"--remove", "--print"}, 2, "--print goes with --program or --gain"},
    {"Positional", {"wide", "--gain", "0.5"}, 2, "desktop takes no wide"},
    {"UnknownOption", {"--gain", "0.5", "--force"}, 2, "unknown option --force"},
    {"GainWithoutValue", {"--gain"}, 2, "option --gain needs a value"},
    // The program and the gain.
    {"UnknownProgram", {"--program", "Mega"}, 2,
     "no program named \"Mega\"; the programs are \"Es-tereo\", \"Abieeerto\", \"Super-estereo\", \"Mega-estereo\""},
    {"ProgramByNumber", {"--program", "3"}, 2, "no program named \"3\""},
    {"ProgramInAnotherCase", {"--program", "mega-estereo"}, 2, "no program named \"mega-estereo\""},
    {"GainAboveOne", {"--gain", "1.5"}, 2, "gain 1.5 is out of range: it goes from 0 to 1"},
    {"GainNegative", {"--gain=-0.1"}, 2, "gain -0.1 is out of range: it goes from 0 to 1"},
    {"GainNotANumber", {"--gain", "nan"}, 2, "gain \"nan\" is not a number"},
    {"GainInfinite", {"--gain", "inf"}, 2, "gain \"inf\" is not a number"},
    {"GainWithUnit", {"--gain", "0.5dB"}, 2, "gain \"0.5dB\" is not a number"},
    {"GainEmpty", {"--gain="}, 2, "gain \"\" is not a number"},
    // The plug-in, where PipeWire would look for it.
    {"BundleNotFound", {"--program", "Es-tereo"}, 3,
     "PipeWire would not find Ambivell's LV2 plug-in (https://corvane.audio/lv2/ambivell) in the folders of LV2_PATH",
     std::nullopt, {{"LV2_PATH", ""}}},
    {"BundleNotFoundForAGain", {"--gain", "0.5"}, 3, "copy the bundle Ambivell.lv2 into ~/.lv2/", std::nullopt,
     {{"LV2_PATH", ""}}},
    // The file and its folder.
    {"NotOursIsNotReplaced", {"--gain", "0.5"}, 5, kNotOursMessage, kNotOurs},
    {"NotOursIsNotRemoved", {"--remove"}, 5, kNotOursMessage, kNotOurs},
    {"EmptyFileIsNotOurs", {"--remove"}, 5, "exists and is not ambivell-host's", ""},
    {"FolderInTheWay", {"--program", "Es-tereo"}, 5, "{home}/" + std::string(kDropIn) + " is no plain file; it was left alone",
     "(folder)"},
    {"FolderInTheWayOfRemove", {"--remove"}, 5, "is no plain file", "(folder)"},
    {"NoHome", {"--gain", "0.5"}, 5, "neither XDG_CONFIG_HOME nor HOME names a folder", std::nullopt,
     {{"HOME", std::nullopt}}},
    {"RelativeConfigAndNoHome", {"--remove"}, 5, "neither XDG_CONFIG_HOME nor HOME names a folder", std::nullopt,
     {{"HOME", std::nullopt}, {"XDG_CONFIG_HOME", "relative"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Refused, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

// A file where the folder must go: refused before anything is written.
TEST_F(Desktop, AFileWhereTheFolderGoesIsSaidSo) {
    ScratchFolder config;
    // Looking up a path that runs through a plain file fails differently from a missing file, so
    // the command must not take the drop-in for absent and go on to write.
    writeBytes(config.file("pipewire"), "not a folder\n");
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const ProgramResult result = desktop({"--gain", "0.5"});
    EXPECT_EQ(result.status, 5);
    EXPECT_TRUE(
        contains(result.err, "cannot look at " + config.path() + "/pipewire/pipewire.conf.d/ambivell-wide.conf"))
        << result.err;
    // The file in the way keeps its text, and no folder or temporary file appears beside it.
    EXPECT_EQ(treeOf(config.path()), (std::map<std::string, std::string>{{"pipewire", "not a folder\n"}}));
}

}  // namespace
