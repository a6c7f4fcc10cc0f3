/*
 * Parses a level stream in two stages: the constructor reads header, game record, identification
 * block and index, and LoadLevel later seeks to one indexed offset and decodes that record. Both
 * take a ByteReader from stream_, which points either at the owned file or at the caller's
 * archive. A plain file may be released between loads and is reopened on demand, while a forgotten
 * archive ends loading for good.
 */
#include "engine/stream/level_stream.h"

#include "engine/stream/level_layout.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {

TLevelStream::TLevelStream(std::string fileName, std::uint16_t mode, TStreamHeader& header,
                           TMissionStream* archive)
    : fileName_(std::move(fileName)), mode_(mode) {
    if (archive != nullptr) {
        stream_ = archive;
        archiveBacked_ = true;
    } else {
        owned_ = std::make_unique<TMissionStream>(fileName_, mode_);
        stream_ = owned_.get();
    }

    ByteReader in = stream_->Reader();
    // Dropping the index makes LevelCount() 0, and the nonzero error code stops LoadLevel from
    // reopening the file. An archive pointer is kept, since the stream does not own it.
    auto bad = [&] {
        errorCode_ = -1;
        gameRecord_.reset();
        levelIndex_.reset();
        if (owned_) {
            owned_.reset();
            stream_ = nullptr;
        }
    };

    std::optional<TStreamHeader> read = TStreamHeader::ReadFrom(in);
    if (!read || !read->SignatureMatches(header) || read->Version() != kLevelStreamVersion) {
        bad();
        return;
    }
    header_ = *read;
    header = header_;
    version_ = header_.Version();
    stream_->Version = version_;

    gameRecord_ = std::make_unique<TRecordInterfaceGame>();
    gameRecord_->Version = version_;
    levelIndex_ = std::make_unique<TTableIndex>();

    level_layout::LayoutReader io(in);
    level_layout::LayoutGameRecord(io, *gameRecord_);
    // A read cut short can also leave the name empty, so in.Ok() is tested first; that case ends
    // in bad() below instead of this exception.
    if (in.Ok() && gameRecord_->PixSetName.empty()) {
        throw EFLReadTextures(HeaderErrorMessage(fileName_));
    }
    TIdentificationBlock discarded;
    level_layout::LayoutIdentification(io, discarded);
    std::int32_t n = io.Count(0, level_layout::kIndexEntrySize, "level count");
    for (std::int32_t i = 0; i < n && in.Ok(); ++i) {
        TTableIndexEntry entry;
        level_layout::LayoutIndexEntry(io, entry);
        // Add merges repeated keys, so LevelCount() can end up smaller than n.
        levelIndex_->Add(entry);
    }
    if (in.Failed()) {
        bad();
        return;
    }
    stream_->SeekAfter(in);
}

TLevelStream::~TLevelStream() = default;

std::int32_t TLevelStream::LevelCount() const {
    return levelIndex_ ? static_cast<std::int32_t>(levelIndex_->Count()) : 0;
}

std::unique_ptr<TStructureOfLevel_1> TLevelStream::LoadLevel(std::int32_t index) {
    if (archiveGone_) {
        throw EReadError("the level pack of \"" + fileName_ + "\" has been closed");
    }
    // Only a plain file that was parsed successfully and then released gets here; the new stream
    // starts with Version 0, so the parsed version is put back.
    if (stream_ == nullptr && errorCode_ == 0 && !archiveBacked_) {
        owned_ = std::make_unique<TMissionStream>(fileName_, mode_);
        owned_->Version = version_;
        stream_ = owned_.get();
    }
    // After a failed header LevelCount() is 0, so every index is rejected here before levelIndex_
    // or a null stream_ is dereferenced.
    if (index < 0 || index >= LevelCount()) {
        throw EListError(ListIndexMessage(index));
    }
    const TTableIndexEntry& entry = levelIndex_->Entry(static_cast<std::size_t>(index));
    // The sign is checked first because a negative offset cast to size_t would become huge. An
    // offset equal to the size passes and gives a reader with no bytes.
    if (entry.Offset < 0 || static_cast<std::size_t>(entry.Offset) > stream_->Size()) {
        throw EReadError(fileName_ + ": level " + std::to_string(index) + " at offset " +
                         std::to_string(entry.Offset) + " lies outside the file");
    }
    stream_->Seek(static_cast<std::size_t>(entry.Offset));
    ByteReader in = stream_->Reader();
    auto level = std::make_unique<TStructureOfLevel_1>();
    level_layout::LayoutReader io(in);
    level_layout::LayoutLevel(io, *level);
    if (in.Failed()) {
        throw EReadError(fileName_ + ": level " + std::to_string(index) + ": " + in.Error());
    }
    stream_->SeekAfter(in);
    level->LevelFlag = entry.LevelFlag;
    return level;
}

void TLevelStream::ReleaseFile() {
    if (owned_) {
        owned_.reset();
        stream_ = nullptr;
    }
}

void TLevelStream::ForgetArchive() {
    if (archiveBacked_) {
        // LoadLevel tests this flag before anything else, so the null stream_ is not reached.
        archiveGone_ = true;
        stream_ = nullptr;
    }
}

}  // namespace zorbrix
