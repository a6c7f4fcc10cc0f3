#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/stream/level_records.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/stream_header.h"

namespace zorbrix {

// The level stream version this reader accepts, whatever version the caller's header holds.
inline constexpr std::int32_t kLevelStreamVersion = 11;

// Reader of a level stream: a 136-byte header, the game record, an identification block, the
// level index and the level records at the offsets the index gives (file offsets, also when the
// stream is an item of a level pack).
class TLevelStream {
public:
    // With Archive: the archive must be positioned at the stream's first byte; FileName is only
    // remembered. Without: FileName is opened with Mode (EFOpenError when that fails). A wrong
    // signature or version, or data that ends early or holds impossible counts, gives ErrorCode
    // -1 with no game record and no index (an owned file is closed). An empty PixSetName throws
    // EFLReadTextures "Ошибка заголовка файла %s.". On success Header receives the header read.
    TLevelStream(std::string fileName, std::uint16_t mode, TStreamHeader& header, TMissionStream* archive);
    ~TLevelStream();
    TLevelStream(const TLevelStream&) = delete;
    TLevelStream& operator=(const TLevelStream&) = delete;

    std::int32_t ErrorCode() const { return errorCode_; }
    std::int32_t Version() const { return version_; }
    const TStreamHeader& Header() const { return header_; }
    // Null after a bad header.
    const TRecordInterfaceGame* GameRecord() const { return gameRecord_.get(); }
    const TTableIndex* LevelIndex() const { return levelIndex_.get(); }
    std::int32_t LevelCount() const;

    // A new level record owned by the caller. Reopens a released plain file first. Throws
    // EListError "List index out of bounds (%d)" for an index outside 0..LevelCount-1, and
    // EReadError when the record's offset lies outside the file or its data is damaged.
    std::unique_ptr<TStructureOfLevel_1> LoadLevel(std::int32_t index);
    // Closes a plain file the stream opened itself; an archive is left alone.
    void ReleaseFile();
    // The archive passed in has been freed: the stream must not touch it again (LoadLevel raises).
    void ForgetArchive();

    TMissionStream* Stream() const { return stream_; }
    bool OwnsStream() const { return owned_ != nullptr; }
    const std::string& FileName() const { return fileName_; }
    std::uint16_t Mode() const { return mode_; }

private:
    std::string fileName_;
    std::uint16_t mode_;
    std::unique_ptr<TMissionStream> owned_;
    TMissionStream* stream_ = nullptr;
    bool archiveBacked_ = false;
    bool archiveGone_ = false;
    std::int32_t errorCode_ = 0;
    std::int32_t version_ = 0;
    TStreamHeader header_;
    std::unique_ptr<TRecordInterfaceGame> gameRecord_;
    std::unique_ptr<TTableIndex> levelIndex_;
};

}  // namespace zorbrix
