// A level opened from a file, changed through the four editors as a mapper
// would, and saved: the saved level differs from the opened one in exactly
// the fields the editors changed.
#include "editor/level/level.h"
#include "editor/resources/resource_ids.h"
#include "editor/settings/shell_state.h"
#include "editor/state/view_state.h"
#include "tests/editor/dialogs/dialogs_fixture.h"
#include "tests/support/game_wad.h"
#include "wad/lump_name.h"
#include "wad/wad_file.h"

namespace {

// The level's five record lumps as they stand in a file.
LevelRecords readLevel(const std::string& path) {
    // The file must hold a single level. Lumps with other names are passed over, and of two lumps
    // with the same name the later one replaces the earlier.
    WadFile file;
    EXPECT_TRUE(file.open(path));
    LevelRecords records;
    for (const LumpEntry& entry : file.readDirectory(file.readHeader())) {
        const std::vector<uint8_t> bytes = file.readLump(entry);
        const std::string name = lumpNameString(entry.name);
        if (name == "THINGS") records.things = decodeRecords<Thing>(bytes.data(), bytes.size());
        if (name == "VERTEXES") records.vertexes = decodeRecords<Vertex>(bytes.data(), bytes.size());
        if (name == "LINEDEFS") records.linedefs = decodeRecords<Linedef>(bytes.data(), bytes.size());
        if (name == "SIDEDEFS") records.sidedefs = decodeRecords<Sidedef>(bytes.data(), bytes.size());
        if (name == "SECTORS") records.sectors = decodeRecords<Sector>(bytes.data(), bytes.size());
    }
    return records;
}

class RoundTripTest : public DialogsTest {};

TEST_F(RoundTripTest, SavedLevelDiffersInExactlyTheEditedFields) {
    // The lists sort their entries, so the indexes used below follow the alphabet and not the
    // order written here: BROWN1 is 0 before STARTAN2, and "Monster: imp" is 0 before "Player 1
    // start".
    WadBuilder game = gameWad();
    game.lump("TEXTURE1", textureLump({"STARTAN2", "BROWN1"}))
        .marker("F_START")
        .lump("FLAT1", patternFlat(0))
        .lump("NUKAGE1", patternFlat(1))
        .marker("F_END");
    startWith(game,
              "[THINGS]\n1,Player 1 start\n3001,Monster: imp\n[LINETYPES]\n0,None\n1,Door\n"
              "[SPECIAL]\n0,Normal\n9,Secret area\n");
    // One square room: four linedefs, one sector, one thing.
    LevelRecords opened;
    // The second thing is never made current. It is there to show that edits to record 0 leave its
    // neighbour alone.
    opened.things = {Thing{32, 32, 90, 1, 0x0007}, Thing{16, 16, 0, 3001, 0x0001}};
    opened.vertexes = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    // Linedef i has sidedef i on its right and no left side. No sidedef is shared, so editing the
    // wall of linedef 2 can change sidedef 2 only.
    opened.linedefs = {{0, 1, 1, 0, 0, 0, -1}, {1, 2, 1, 0, 0, 1, -1}, {2, 3, 1, 0, 0, 2, -1}, {3, 0, 1, 0, 0, 3, -1}};
    for (int i = 0; i < 4; ++i) opened.sidedefs.push_back(side(0, 0, "-", "STARTAN2", "-", 0));
    Sector room{};
    room.floorHeight = 0;
    room.ceilingHeight = 128;
    setLumpName(room.floorFlat, "FLAT1");
    setLumpName(room.ceilingFlat, "FLAT1");
    room.lightLevel = 160;
    opened.sectors = {room};
    WadBuilder wad;
    addLevel(wad, "MAP01", opened);
    wad.writeTo(home.file("room.wad"));
    // The path is queued before the command, so that it is there when the command asks for a file.
    fileAnswers.push_back(home.file("room.wad"));
    command(cmOpen);
    // The steps below work on the level's records, so the test stops here if opening failed.
    ASSERT_NE(level.things, nullptr);

    // Opening made record 0 of each kind current and refreshed the editors.
    EXPECT_EQ(selectedText(thingEditorWindow, 10), "Player 1 start");
    // Box 12 stands for bit 1, so the thing's flags go from 0x0007 to 0x0005.
    clickCheckBox(thingEditorWindow, 12);  // Level 3 off
    clickButton(thingEditorWindow, 205);   // angle 180
    choose(thingEditorWindow, 10, 0);      // Monster: imp
    currentLinedef = 2;
    // The refresh publishes sidedef 2 as the right side. Without it the Sidedef Editor's buttons
    // would still work on the sides of linedef 0.
    refresh(linedefEditorWindow);
    // Box 13 stands for bit 2: 0x0001 becomes 0x0005.
    clickCheckBox(linedefEditorWindow, 13);  // two sided
    typeText(linedefEditorWindow, 20, "7");  // trigger
    clickButton(linedefEditorWindow, 21);    // Sides
    // The S button takes the name selected in the list, so the pick must come before the click.
    choose(sidedefEditorWindow, 10, 0);      // BROWN1
    clickButton(sidedefEditorWindow, 30);    // right wall S
    typeText(sidedefEditorWindow, 23, "-16");
    currentSector = 0;
    refresh(sectorEditorWindow);
    typeText(sectorEditorWindow, 12, "200");
    choose(sectorEditorWindow, 14, 1);  // floor NUKAGE1
    choose(sectorEditorWindow, 16, 1);  // Secret area

    fileAnswers.push_back(home.file("saved.wad"));
    command(cmSaveAs);
    // A message would mean that something went wrong on the way, and the saved file would then not
    // be worth comparing.
    ASSERT_TRUE(messages.empty()) << messages.front();

    // The expectation starts as a copy of the opened level and gets the edits by hand, so a field
    // changed by accident shows up as a difference.
    LevelRecords expected = opened;
    expected.things[0] = Thing{32, 32, 180, 3001, 0x0005};
    expected.linedefs[2].flags = 0x0005;
    expected.linedefs[2].tag = 7;
    expected.sidedefs[2] = side(-16, 0, "-", "BROWN1", "-", 0);
    expected.sectors[0].lightLevel = 200;
    setLumpName(expected.sectors[0].floorFlat, "NUKAGE1");
    expected.sectors[0].special = 9;
    const LevelRecords saved = readLevel(home.file("saved.wad"));
    // The encoded bytes are compared, which covers all fields and the number of records at once,
    // and the bytes behind short names as well.
    EXPECT_EQ(encodeRecords(saved.things), encodeRecords(expected.things));
    EXPECT_EQ(encodeRecords(saved.vertexes), encodeRecords(expected.vertexes));
    EXPECT_EQ(encodeRecords(saved.linedefs), encodeRecords(expected.linedefs));
    EXPECT_EQ(encodeRecords(saved.sidedefs), encodeRecords(expected.sidedefs));
    EXPECT_EQ(encodeRecords(saved.sectors), encodeRecords(expected.sectors));
}

}  // namespace
