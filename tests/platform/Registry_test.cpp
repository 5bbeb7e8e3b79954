// The registry store: typed values, keys and paths, two processes at once, and
// stores that are damaged or cannot be read.
#include "FileSystemFixtures.h"
#include "TestSupport.h"
#include "platform/ClassLibError.h"
#include "platform/DataFile.h"
#include "platform/Registry.h"
#include "platform/text/LocalText.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using zelbar::ClassLibError;
using zelbar::Registry;
using zelbar::RootKey;

namespace {

// Each test gets a fresh temporary folder and a store path inside it that no other test shares;
// the fixture only names the path, and the file exists only once a test or a write makes it.
struct RegistryTest : ::testing::Test {
    QTemporaryDir dir;
    // The members are initialised in the order they are declared, so dir already exists when its
    // path is used to build store.
    QString store = QDir(dir.path()).filePath(QStringLiteral("registry.ini"));
};

TEST_F(RegistryTest, TextValuesRoundTripExactly)
{
    // The texts hold what a plain ini line would lose or change: an empty string, blanks at both
    // ends, a percent sign before hex digits, separator characters, a line break and a tab, text
    // outside Latin-1, and 5000 characters.
    const QString texts[] = {
        QString(),
        QStringLiteral("a b"),
        QStringLiteral("  blanks at both ends  "),
        QStringLiteral("%41 is not A; a=b [x] @"),
        QStringLiteral("two\r\nlines\tand a tab"),
        QStringLiteral(u"Käsvel – ♫"),
        QString(5000, QLatin1Char('x')), // longer than a profile read gives
    };
    // One writer stays open across all the texts and writes each over the last one under the same
    // name.
    Registry writer(store);
    // The trailing backslash here and its absence in the reader's path open the same key.
    ASSERT_TRUE(writer.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\"), true));
    for (const QString &text : texts) {
        writer.WriteString(QStringLiteral("Zelbar Param"), text);
        // A new reader for each text reads what the writer left in the store file at that point.
        Registry reader(store);
        ASSERT_TRUE(reader.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), false));
        // The default "default" differs from every text, so a missing value fails the check, the
        // empty text included.
        EXPECT_EQ(reader.ReadString(QStringLiteral("Zelbar Param"), QStringLiteral("default")), text);
        // Writing the same name again replaces its value: the key keeps one name however many
        // texts were written.
        EXPECT_EQ(reader.GetValueNames(), QStringList{QStringLiteral("Zelbar Param")});
    }
}

TEST_F(RegistryTest, IntegerAndBooleanValuesRoundTripAndTypesAreKeptApart)
{
    Registry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), true));
    // The values include -1 and both ends of the int range, where a value stored without its sign
    // would come back changed.
    for (const int value : {0, 1, -1, 255, INT_MIN, INT_MAX}) {
        reg.WriteInteger(QStringLiteral("Number"), value);
        // Opening without creating succeeds because the key was made above.
        EXPECT_EQ(Registry(store).OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), false), true);
        Registry reader(store);
        reader.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), false);
        // 12345 is none of the values written, so a value that failed to read would show.
        EXPECT_EQ(reader.ReadInteger(QStringLiteral("Number"), 12345), value);
    }
    reg.WriteBool(QStringLiteral("Allow"), true);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Allow"), false));
    reg.WriteBool(QStringLiteral("Allow"), false);
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Allow"), true));
    // A false bool reads back as the integer 0: ReadInteger accepts what WriteBool stored, while
    // text holding digits is refused below.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Allow"), 9), 0);

    reg.WriteString(QStringLiteral("Text"), QStringLiteral("1"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Text"), 7), 7);    // text is no integer
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Text"), true));
    // The other direction of the line above: an integer read as text gives the default.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Number"), QStringLiteral("d")), QStringLiteral("d"));
    // A name never written gives the default for text and integer alike.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Missing"), -4), -4);
}

TEST_F(RegistryTest, ValueNamesOfAnyFormStayApart)
{
    // The names hold what ini syntax gives a meaning to: the empty name, "@", an equals sign,
    // brackets, a leading semicolon, a leading blank and a percent sign.
    const QString names[] = {QString(), QStringLiteral("@"), QStringLiteral("a=b"),
                             QStringLiteral("[x]"), QStringLiteral(";c"), QStringLiteral(" lead"),
                             QStringLiteral("100%")};
    Registry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Names"), true));
    // Each name gets its own index as its value, so two names read in each other's place would
    // show as wrong numbers.
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i)
        reg.WriteInteger(names[i], i);
    Registry reader(store);
    ASSERT_TRUE(reader.OpenKey(QStringLiteral("Software\\Names"), false));
    QStringList expected;
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
        EXPECT_EQ(reader.ReadInteger(names[i], -1), i) << names[i].toStdString();
        expected.append(names[i]);
    }
    // The names come back in the order they were written, and compared whole, so none was merged,
    // split or dropped.
    EXPECT_EQ(reader.GetValueNames(), expected);
    // DeleteValue returns true only when the value was there; the second call finds nothing and
    // returns false.
    EXPECT_TRUE(reader.DeleteValue(QStringLiteral("a=b")));
    EXPECT_FALSE(reader.ValueExists(QStringLiteral("a=b")));
    EXPECT_FALSE(reader.DeleteValue(QStringLiteral("a=b")));
    // Deleting the name with an equals sign leaves the bracketed name beside it.
    EXPECT_TRUE(reader.ValueExists(QStringLiteral("[x]")));
}

TEST_F(RegistryTest, KeysOpenByAbsoluteAndRelativePathsInAnyCase)
{
    Registry reg(store);
    // On an empty store, opening without creating fails and no parent key exists either.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), false));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\SOFTWARE\\Zelbar")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), true));
    // A Registry made with only a store path works under HKEY_LOCAL_MACHINE, and CurrentPath names
    // the root in full.
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zelbar\\Multi Instance"));
    reg.WriteBool(QStringLiteral("Allow"), false);
    reg.CloseKey();

    Registry other(store);
    EXPECT_TRUE(other.KeyExists(QStringLiteral("\\software\\zelbar"))); // a parent exists with its child
    ASSERT_TRUE(other.OpenKey(QStringLiteral("\\software\\zelbar\\"), false));
    // A path without a leading backslash is taken below the key that is open now, and key names
    // match in any case.
    ASSERT_TRUE(other.OpenKey(QStringLiteral("MULTI INSTANCE"), false)); // below the open key
    // Value names match in any case too: "Allow" was written and "allow" is found.
    EXPECT_TRUE(other.ValueExists(QStringLiteral("allow")));

    // The roots are stores of their own.
    Registry user(store);
    // Root is a field that may be changed between calls; the same path under CurrentUser was never
    // written, so it does not exist there.
    user.Root = RootKey::CurrentUser;
    EXPECT_FALSE(user.KeyExists(QStringLiteral("\\SOFTWARE\\Zelbar")));
    user.Root = RootKey::ClassesRoot;
    ASSERT_TRUE(user.OpenKey(QStringLiteral(".mp3"), true));
    // The empty value name stands for the key's unnamed value.
    user.WriteString(QString(), QStringLiteral("Zelbar Sound File"));
    EXPECT_EQ(user.CurrentPath(), QStringLiteral("HKEY_CLASSES_ROOT\\.mp3"));

    // DeleteKey removes the key with everything below it; the second call finds nothing and
    // returns false.
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("\\SOFTWARE\\Zelbar")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\SOFTWARE\\Zelbar")));
    user.CloseKey();
    // The ClassesRoot key survives the delete under HKEY_LOCAL_MACHINE, and after CloseKey an
    // absolute path still finds it in any case.
    EXPECT_TRUE(user.KeyExists(QStringLiteral("\\.MP3")));
}

TEST_F(RegistryTest, KeyNamesWithBlanksAtTheirEndsOrLineBreaksKeepTheirValues)
{
    // The keys have a trailing blank, a leading blank, a line break, and a percent sign with a
    // trailing blank on a child key.
    for (const QString &key : {QStringLiteral("\\Mine\\a "), QStringLiteral("\\Mine\\ a"),
                               QStringLiteral("\\Mine\\a\nb"), QStringLiteral("\\Mine\\50% b\\c ")}) {
        SCOPED_TRACE(key.toStdString());
        Registry reg(store);
        ASSERT_TRUE(reg.OpenKey(key, true));
        // Each key stores its own path, so a value read from the wrong section shows.
        reg.WriteString(QStringLiteral("v"), key);
        // The key is closed and a second Registry reads it, so the check goes through the file.
        reg.CloseKey();
        Registry other(store);
        EXPECT_TRUE(other.KeyExists(key));
        ASSERT_TRUE(other.OpenKey(key, false));
        EXPECT_EQ(other.ReadString(QStringLiteral("v")), key);
    }
    // Each key is one section: no write added another for the same key.
    int sections = 0;
    for (const QByteArray &line : fixtures::readFile(store).split('\n'))
        sections += line.startsWith('[');
    // Four keys, four sections: the parents of the nested key are written as no section of their
    // own.
    EXPECT_EQ(sections, 4);
}

// Each process writes its own values, one write at a time, while the other does the
// same: a write that read the store before the other's rename would drop the other's
// value.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceBothKeepTheirValues)
{
    constexpr int Writes = 60;
    // writeMany runs in both processes after the fork; the child reports only through its exit
    // status, so it returns false rather than asserting.
    auto writeMany = [&](const QString &prefix) {
        Registry reg(store);
        if (!reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), true))
            return false;
        for (int i = 0; i < Writes; ++i)
            reg.WriteInteger(prefix + QString::number(i), i);
        return true;
    };
    // The child waits on the pipe for one byte from the parent, so both start writing at about the
    // same moment.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char go = 0;
        close(ready[1]);
        // read returns 1 only when the parent wrote its byte; if the parent's end closes first it
        // returns 0 and the child exits with 3.
        if (read(ready[0], &go, 1) != 1)
            _exit(3);
        bool ok = false;
        // Nothing may unwind out of the forked copy of the test; _exit leaves without running the
        // copied exit handlers or destructors.
        try {
            ok = writeMany(QStringLiteral("child"));
        } catch (...) {
        }
        _exit(ok ? 0 : 1);
    }
    close(ready[0]);
    ASSERT_EQ(write(ready[1], "g", 1), 1); // both start together
    close(ready[1]);
    EXPECT_TRUE(writeMany(QStringLiteral("parent")));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit status 0 means the child opened the key and finished all its writes.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    Registry reader(store);
    ASSERT_TRUE(reader.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), false));
    // Exactly 120 names: no write was lost and none was made twice.
    EXPECT_EQ(reader.GetValueNames().size(), 2 * Writes);
    for (int i = 0; i < Writes; ++i) {
        EXPECT_EQ(reader.ReadInteger(QStringLiteral("child") + QString::number(i), -1), i);
        EXPECT_EQ(reader.ReadInteger(QStringLiteral("parent") + QString::number(i), -1), i);
    }
}

// ChangeString reads and writes in one step under the lock: processes that each add
// to one value at once keep every addition, and a reader that empties the value in
// that step gets each addition exactly once.
TEST_F(RegistryTest, ChangesOfOneValueByManyProcessesAtOnceKeepEveryAddition)
{
    constexpr int Writers = 6;
    // Six writers of 15 additions each make 90 additions in all.
    constexpr int Additions = 15;
    const QString key = QStringLiteral("\\SOFTWARE\\Zelbar\\");
    const QString name = QStringLiteral("Zelbar Param");
    {
        Registry reg(store);
        ASSERT_TRUE(reg.OpenKey(key, true));
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[1]);
            char go = 0;
            // read returns 0 only once every write end is closed: each child closes its own copy,
            // and the parent closes its end after forking all of them; a byte in the pipe sends
            // the child out with 3.
            if (read(ready[0], &go, 1) != 0) // the parent closes its end: all start together
                _exit(3);
            bool ok = true;
            try {
                Registry reg(store);
                ok = reg.OpenKey(key, false);
                // The loop stops at the first failed open, and the exit status then says so.
                for (int i = 0; i < Additions && ok; ++i)
                    reg.ChangeString(name, [&](const QString &value) {
                        // Each addition is unique, as "w2.14;" for writer 2's last one, so both a
                        // loss and a double show in the count.
                        return value + QStringLiteral("w%1.%2;").arg(w).arg(i);
                    });
            } catch (...) {
                ok = false;
            }
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    close(ready[0]);
    close(ready[1]);
    // Meanwhile this process takes what is there and empties it, again and again.
    QString taken;
    Registry reader(store);
    ASSERT_TRUE(reader.OpenKey(key, false));
    // ChangeString returns the value as it was before the change, so takeAll collects everything
    // added since the last take and leaves the value empty.
    const auto takeAll = [&] { taken += reader.ChangeString(name, [](const QString &) { return QString(); }); };
    for (const pid_t child : children) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the take repeats until
        // that child has exited.
        while (waitpid(child, &status, WNOHANG) == 0) {
            takeAll();
            // Leaves the lock free for a moment: a lock polled by the writers is
            // otherwise taken back by this loop at once, again and again.
            usleep(500);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // A last take after every child has exited collects what was added since the previous one.
    takeAll();

    // Splitting at each semicolon and skipping the empty part after the last one gives one entry
    // per addition.
    QStringList additions = taken.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    EXPECT_EQ(additions.size(), Writers * Additions);
    additions.removeDuplicates();
    // Still 90 after removing duplicates: no addition was lost and none was taken twice.
    EXPECT_EQ(additions.size(), Writers * Additions);
    EXPECT_EQ(reader.ReadString(name, QStringLiteral("<none>")), QString());
}

TEST_F(RegistryTest, AChangeThatLeavesTheValueAsItWasWritesNothing)
{
    Registry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), true));
    reg.WriteInteger(QStringLiteral("Number"), 7);
    // The file's bytes before the changes, to prove below that none of them wrote anything.
    const QByteArray before = fixtures::readFile(store);
    // A missing value and one of another type read as empty; an empty result then
    // leaves them as they are.
    for (const char *name : {"Missing", "Number"})
        EXPECT_EQ(reg.ChangeString(QLatin1String(name), [](const QString &value) { return value; }), QString());
    EXPECT_EQ(reg.ChangeString(QStringLiteral("Missing"), [](const QString &) { return QString(); }), QString());
    // The file is byte for byte as it was after all three changes.
    EXPECT_EQ(fixtures::readFile(store), before);
    // An empty result for a missing value does not create it.
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Missing")));
    // The integer the change read as empty keeps its value.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Number"), -1), 7);
    // A text value is handed to the change and replaced by its result.
    reg.WriteString(QStringLiteral("Text"), QStringLiteral("a\tb"));
    // The change receives the stored text and ChangeString returns that old text, not the result.
    EXPECT_EQ(reg.ChangeString(QStringLiteral("Text"), [](const QString &value) { return value + QStringLiteral("\nc"); }),
              QStringLiteral("a\tb"));
    EXPECT_EQ(Registry(store).OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), false), true);
    // The tab and the added line break are kept in the new value.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Text")), QStringLiteral("a\tb\nc"));
}

// No write leaves a store larger than its readers take: a change is told the room
// it has, a text of that size fits to the byte, and every write past it fails and
// leaves the store readable and as it was.
TEST_F(RegistryTest, NoWriteMakesTheStoreLargerThanItsReadersTake)
{
    Registry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), true));
    // Written first, so the end of the test can prove it survived every refused write.
    reg.WriteString(QStringLiteral("Kept"), QStringLiteral("kept"));
    // -1 shows whether the change was called at all.
    qint64 room = -1;
    // Blanks and a NUL are stored escaped: the room counts stored bytes.
    const QString unit = QStringLiteral("n\u00E9 \0");
    // The change is handed the room left for the value; returning empty for a missing value writes
    // nothing, so only the room is taken.
    reg.ChangeStringWithin(QStringLiteral("Queue"), [&](const QString &, qint64 given) {
        room = given;
        return QString();
    });
    ASSERT_GT(room, 0);
    // The room is below the limit because the section and the value "Kept" already take part of
    // the store.
    ASSERT_LT(room, zelbar::RegistryStoreLimit);
    // As many whole units as fit, then single characters until the stored size equals the room:
    // with, say, a room of 100 and a unit stored in 9 bytes, 11 units take 99 and one 'x' makes
    // 100.
    QString fits = unit.repeated(room / Registry::StoredTextSize(unit));
    while (Registry::StoredTextSize(fits) < room)
        fits += QLatin1Char('x');
    ASSERT_EQ(Registry::StoredTextSize(fits), room);
    reg.ChangeStringWithin(QStringLiteral("Queue"), [&](const QString &, qint64) { return fits; });
    // A value filling the room exactly brings the file to the limit to the byte.
    EXPECT_EQ(QFileInfo(store).size(), zelbar::RegistryStoreLimit);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Queue")), fits);
    // The full store's bytes, to compare after each refused write.
    const QByteArray full = fixtures::readFile(store);

    // Each of the four writes needs at least one more byte than the store has room for.
    const std::vector<std::function<void()>> tooLarge = {
        [&] { reg.ChangeStringWithin(QStringLiteral("Queue"), [&](const QString &v, qint64) { return v + QLatin1Char('x'); }); },
        [&] { reg.ChangeString(QStringLiteral("Queue"), [&](const QString &v) { return v + QLatin1Char('x'); }); },
        [&] { reg.WriteString(QStringLiteral("Other"), QStringLiteral("x")); },
        [&] { reg.WriteInteger(QStringLiteral("Number"), 1); },
    };
    for (const auto &write : tooLarge) {
        EXPECT_THROW(write(), ClassLibError);
        // Each refused write throws ClassLibError and leaves the file byte for byte as it was.
        EXPECT_EQ(fixtures::readFile(store), full);
    }
    // A new key needs room for its section, so creating it is refused by returning false rather
    // than by throwing.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\New"), true));
    EXPECT_EQ(fixtures::readFile(store), full);
    // A full store is still usable: a new Registry finds nothing wrong with it.
    EXPECT_EQ(Registry(store).StoreError(), QString());
    EXPECT_EQ(reg.ReadString(QStringLiteral("Kept")), QStringLiteral("kept"));
    // Once the queue is taken, writes go in again.
    reg.ChangeString(QStringLiteral("Queue"), [](const QString &) { return QString(); });
    // Emptying the queue frees its room, so the write refused above now goes in.
    reg.WriteString(QStringLiteral("Other"), QStringLiteral("x"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Other")), QStringLiteral("x"));
}

TEST_F(RegistryTest, ADamagedStoreReadsEmptyAndStillTakesWrites)
{
    // The length is given so the zero bytes inside the junk are kept.
    const QByteArray junk("\x00\xff\x13[HKEY_\x00=\x01\xfe\r\n\x7f\x80garbage=dword:zz\r\n", 34);
    fixtures::writeFile(dir.path(), QStringLiteral("registry.ini"), junk);
    Registry reg(store);
    // Nothing in the damaged store reads as a key or value: each read gives its default.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), false));
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Allow"), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("garbage"), 5), 5);
    // Creating the key and writing work on the damaged store.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), true));
    reg.WriteBool(QStringLiteral("Allow"), true);
    Registry reader(store);
    // A new reader finds the value, so the store written over the damage reads.
    ASSERT_TRUE(reader.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\Multi Instance"), false));
    EXPECT_TRUE(reader.ReadBool(QStringLiteral("Allow"), false));
}

TEST_F(RegistryTest, AnUnreadableStoreReadsEmptyAndIsNeverReplaced)
{
    // A folder where the store should be: no process, root included, can read it
    // as a file or rename a file over it.
    ASSERT_TRUE(QDir().mkpath(store));
    // A file inside the folder, to prove below that the folder's content is left as it was.
    fixtures::writeFile(store, QStringLiteral("inside"), "kept");
    Registry reg(store);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\SOFTWARE")));
    // Creating a key fails rather than replacing the folder with a file.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), true));
    try {
        reg.WriteString(QStringLiteral("Zelbar Param"), QStringLiteral("a b"));
        ADD_FAILURE() << "the write did not fail";
    } catch (const ClassLibError &error) {
        // The error names the value that could not be written.
        EXPECT_EQ(error.message(), QStringLiteral("Failed to set data for 'Zelbar Param'"));
    }
    EXPECT_EQ(fixtures::readFile(QDir(store).filePath(QStringLiteral("inside"))), QByteArray("kept"));
}

TEST(RegistryPlace, DefaultStoreFollowsZelbarHomeElseTheConfigFolder)
{
    {
        const ScopedEnv home("ZELBAR_HOME", "/some/home");
        // With ZELBAR_HOME set, the store is registry.ini directly in that folder; only the path
        // is asked for, so the folder need not exist.
        EXPECT_EQ(Registry::defaultStorePath(), QStringLiteral("/some/home/registry.ini"));
    }
    // With ZELBAR_HOME given no value, the store lies in a Zelbar folder under XDG_CONFIG_HOME.
    const ScopedEnv noHome("ZELBAR_HOME", QByteArray());
    QTemporaryDir xdg;
    const ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(xdg.path()));
    EXPECT_EQ(Registry::defaultStorePath(), xdg.path() + QStringLiteral("/Zelbar/registry.ini"));
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), true));
    // A default-made Registry uses that path, and creating a key makes the Zelbar folder and the
    // file.
    EXPECT_TRUE(QFile::exists(xdg.path() + QStringLiteral("/Zelbar/registry.ini")));
}

TEST_F(RegistryTest, AStoreThatCannotBeUsedReadsEmptyIsNeverWrittenAndSaysSo)
{
    // The huge store begins with a real key: read whole, it would show, and every
    // read of the store would parse 50 MB.
    const QByteArray head = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zelbar]\r\nZelbar Param=sz:kept\r\n";
    const QString big = QDir(dir.path()).filePath(QStringLiteral("big.ini"));
    // A sparse file takes 50 MB of size but little disk, and begins with the real key in head.
    ASSERT_TRUE(fsfixtures::makeSparseFile(big, head, 50 * 1024 * 1024));
    const QString pipe = QDir(dir.path()).filePath(QStringLiteral("pipe.ini"));
    ASSERT_TRUE(fsfixtures::makeFifo(pipe));
    const QString zero = QDir(dir.path()).filePath(QStringLiteral("zero.ini"));
    // The link points at a character device that reads without end.
    const QString device = fsfixtures::testDevice(dir.path(), "/dev/zero");
    ASSERT_TRUE(QFile::link(device, zero));
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));

    struct Case {
        const char *what;
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {"50 MB", big, QStringLiteral("larger than 1 MB")},
        {"a named pipe", pipe, QStringLiteral("not a regular file")},
        {"a link to a device that never ends", zero, QStringLiteral("not a regular file")},
        {"a folder", folder, QStringLiteral("not a regular file")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The file type is taken before and compared after, so a store replaced by a regular file
        // would show.
        const mode_t type = fsfixtures::fileType(c.path);
        Registry reg(c.path);
        // The message names the path and the reason, and says the store is left as it is.
        EXPECT_EQ(reg.StoreError(), QStringLiteral("The registry store ") + c.path +
                                        QStringLiteral(" cannot be used (") + c.reason +
                                        QStringLiteral("); it is left as it is."));
        EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\SOFTWARE\\Zelbar")));
        EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), false));
        EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), true));
        // Reads give defaults although the big store begins with that very value.
        EXPECT_EQ(reg.ReadString(QStringLiteral("Zelbar Param"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_THROW(reg.WriteString(QStringLiteral("Zelbar Param"), QStringLiteral("new")), ClassLibError);
        // Every write and delete is refused: WriteString throws and DeleteKey returns false.
        EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\SOFTWARE")));
        EXPECT_EQ(fsfixtures::fileType(c.path), type);
    }
    // The big file keeps its size and head, the link its target, and the device stays a character
    // device.
    EXPECT_EQ(QFileInfo(big).size(), 50 * 1024 * 1024);
    EXPECT_TRUE(fixtures::readFile(big).startsWith(head));
    EXPECT_EQ(fsfixtures::linkTarget(zero), device);
    EXPECT_TRUE(fsfixtures::isCharacterDevice(device));

    // A store that is fine, or not made yet, has nothing to say.
    EXPECT_EQ(Registry(store).StoreError(), QString());
    Registry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), true));
    // Still empty once creating a key has made the store.
    EXPECT_EQ(reg.StoreError(), QString());
}

TEST_F(RegistryTest, AStoreItsUserMayNotReadIsLeftAsItIs)
{
    // An empty path means the folder for another user could not be made.
    const QString folder = fsfixtures::nobodysFolder(dir);
    if (folder.isEmpty())
        GTEST_SKIP() << "making a folder for another user needs root";
    const QByteArray content = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zelbar]\r\nZelbar Param=sz:kept\r\n";
    const QString path = fixtures::writeFile(folder, QStringLiteral("registry.ini"), content);
    // Mode 0600 lets only the owner, root here, read the file.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0); // root's alone
    // The lambda runs as another user, and its output comes back as bytes; an empty result means
    // it could not run.
    const auto result = fsfixtures::runAsNobody([&] {
        Registry reg(path);
        QByteArray out = reg.StoreError().toUtf8();
        out += reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), true) ? "|opened" : "|refused";
        return out;
    });
    if (!result)
        GTEST_SKIP() << "cannot run as nobody";
    // The reason is the system's own text, and OpenKey with create is refused.
    EXPECT_EQ(*result, "The registry store " + QFile::encodeName(path) +
                           " cannot be used (Permission denied); it is left as it is.|refused");
    // The file keeps its content.
    EXPECT_EQ(fixtures::readFile(path), content);
}

TEST_F(RegistryTest, ANamedPipeWhereTheLockFileBelongsHangsNothing)
{
    {
        Registry reg(store);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), true));
        reg.WriteString(QStringLiteral("Zelbar Param"), QStringLiteral("value"));
    }
    const QString lock = store + QStringLiteral(".lock");
    ASSERT_TRUE(QFile::remove(lock));
    // A FIFO opened for reading or writing waits for the other end, so a lock taken by opening it
    // as a file would hang.
    ASSERT_TRUE(fsfixtures::makeFifo(lock));
    Registry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Zelbar Param")), QStringLiteral("value"));
    // The store reads, and the FIFO in the lock's place gives no error.
    EXPECT_EQ(reg.StoreError(), QString());
    reg.WriteString(QStringLiteral("Zelbar Param"), QStringLiteral("changed"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Zelbar Param")), QStringLiteral("changed"));
    // The FIFO is left where it was, not replaced by a lock file.
    EXPECT_EQ(fsfixtures::fileType(lock), static_cast<mode_t>(S_IFIFO));
}

TEST_F(RegistryTest, StoreLinesThatAreNotUtf8KeepTheirBytes)
{
    // The head holds bytes that are not valid UTF-8, in a comment, a key name and a value.
    const QByteArray head = "; Schl\xfcssel\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\K\xe4svel]\r\nName=sz:J\xfcri\r\n";
    fixtures::writeFile(dir.path(), QStringLiteral("registry.ini"), head);
    Registry reg(store);
    // fromLocalBytes turns the same bytes into the key name, and toLocalBytes turns the value back
    // into its bytes.
    ASSERT_TRUE(reg.OpenKey(zelbar::fromLocalBytes("\\SOFTWARE\\K\xe4svel"), false));
    EXPECT_EQ(zelbar::toLocalBytes(reg.ReadString(QStringLiteral("Name"))), QByteArray("J\xfcri"));
    reg.WriteInteger(QStringLiteral("Count"), 1);
    // The head is kept byte for byte, and the new value is added after it with a CRLF line end and
    // the dword as eight hex digits.
    EXPECT_EQ(fixtures::readFile(store), head + "Count=dword:00000001\r\n");
}

TEST_F(RegistryTest, StoreLinesKeepTheirEndsAndAWriteOfWhatIsThereLeavesTheStoreAlone)
{
    // The lines end in a bare LF, a bare CR and no end at all.
    const QByteArray before = "; mine\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zelbar]\rZelbar Param=sz:\n"
                              "[HKEY_CURRENT_USER\\Mine]\nkeep=sz:this";
    fixtures::writeFile(dir.path(), QStringLiteral("registry.ini"), before);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(store).constData(), &st), 0);
    // The store's inode is kept: a store rewritten under a new file would have another.
    const ino_t inode = st.st_ino;
    Registry reg(store);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\"), false));
    // The hand-over value emptied again, as at every activation.
    reg.WriteString(QStringLiteral("Zelbar Param"), QString());
    // Writing the empty value the key already holds leaves the bytes as they were.
    EXPECT_EQ(fixtures::readFile(store), before);
    ASSERT_EQ(::stat(QFile::encodeName(store).constData(), &st), 0);
    // The same inode shows the file was not rewritten.
    EXPECT_EQ(st.st_ino, inode) << "the store was written";
    reg.WriteString(QStringLiteral("Zelbar Param"), QStringLiteral("/a.mp3"));
    QByteArray changed = before;
    changed.replace("Zelbar Param=sz:\n", "Zelbar Param=sz:/a.mp3\n");
    // A real change alters that one line alone; every other line keeps its end, the bare CR
    // included.
    EXPECT_EQ(fixtures::readFile(store), changed);
}

} // namespace
