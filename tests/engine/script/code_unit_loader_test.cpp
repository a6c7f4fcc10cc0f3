/*
 * Checks how a script file name leads to a stored code unit, either inside an archive or as a
 * loose file in a folder. Both ways drop any folder from the name and must return a unit equal to
 * the one written. They differ when nothing is found: the archive gives an empty optional, the
 * folder throws EFOpenError.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/script/code_assembler.h"
#include "engine/script/code_unit_io.h"
#include "engine/script/code_unit_loader.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {
namespace {

CodeUnit ballUnit() {
    CodeUnitBuilder b;
    b.Section("ONCOLLISION")
        .ObjectSound(0, CodeAssembler::Literal(3), CodeAssembler::Literal(0), CodeAssembler::Literal(1));
    return b.Build();
}

TEST(CodeUnitLoader, ReadsTheEntryNamedAfterTheScriptFile) {
    ArchiveBuilder builder;
    builder.AddItem("Code_Unit", "Ball", writeCodeUnit(ballUnit()));
    // Eight bytes are enough for a signature and a section count of zero, so the wrong fourth
    // letter is what makes this entry fail. A damaged entry throws and is not reported as absent.
    builder.AddItem("Code_Unit", "Broken", std::vector<std::uint8_t>{'_', 'C', 'P', 'X', 0, 0, 0, 0});
    builder.AddItem("Strings", "After", std::vector<std::uint8_t>{1, 2, 3});
    TGPResource archive("pack.ig", builder.Build());
    ASSERT_EQ(archive.ReadStatus(), 0);

    EXPECT_EQ(LoadCodeUnit(archive, "Ball.cpc"), ballUnit());
    EXPECT_EQ(LoadCodeUnit(archive, "Units\\Ball.cpc"), ballUnit());
    EXPECT_EQ(LoadCodeUnit(archive, "Paddle.cpc"), std::nullopt);
    EXPECT_THROW(LoadCodeUnit(archive, "Broken.cpc"), ECodeUnitFormat);

    // An archive without a Code_Unit section counts as not found, just like a missing entry.
    TGPResource noSection("pack.ig", ArchiveBuilder().Build());
    EXPECT_EQ(LoadCodeUnit(noSection, "Ball.cpc"), std::nullopt);
}

TEST(CodeUnitLoader, LooseFilesAreTakenFromTheFolderByFileNameOnly) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zorbrix_units_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto stored = writeCodeUnit(ballUnit());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "Ball.cpc", std::ios::binary)
        .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));

    EXPECT_EQ(LoadCodeUnitFile(dir.string(), "Ball.cpc"), ballUnit());
    EXPECT_EQ(LoadCodeUnitFile(dir.string() + "/", "../../elsewhere/Ball.cpc"), ballUnit());
    EXPECT_THROW(LoadCodeUnitFile(dir.string(), "Missing.cpc"), EFOpenError);
    // Neither ".." nor "Units/" leaves a file name to open.
    EXPECT_THROW(LoadCodeUnitFile(dir.string(), ".."), EFOpenError);
    EXPECT_THROW(LoadCodeUnitFile(dir.string(), "Units/"), EFOpenError);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zorbrix
