// The sound kinds: samples made from generated tones or movies ("sound sample"), movies ("movie"
// files of the manifest), the movies' subtitles ("movie subtitles"), the sound property and ID
// mapping tables ("sound properties", "sound mappings"), the level's reverb by module ("module
// reverb"), and a character's sounds (its HSND records and its clips' triggers).
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_FMVSubtitlesChunkWriter.h"
#include "Tools/Lib/Tool_ModuleReverbChunkWriter.h"
#include "Tools/Lib/Tool_MovieWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
// The numbers that Tool_WriteDiscSoundProperties and Tool_WriteDiscSoundMappings hand to
// WriteResourceFile to tell their two tables apart.
constexpr u32 kuSoundProperties = 4, kuSoundIDMappings = 5;
constexpr f32 kfMostSeconds = 60.0f;
// The most records one table may hold, shared by the subtitles, the sound properties and the sound
// mappings.
constexpr s64 kiMostTableRecords = 1536;
constexpr s64 kiLastReverbType = 6; // REVERB_PIPE
constexpr s64 kiMostMovieSide = 1024;
constexpr s64 kiMostMovieFrames = 10000;

typedef Tool_SoundSampleWriter S;

// The wave shape of the value's name, matched exactly, so "Sine" is refused. Nothing is returned
// after the loop: the function relies on Fail not coming back.
S::Shape ReadShape(const Tool_DiscValue& rxValue)
{
	const std::string xShape = rxValue.String();
	const std::pair<const char*, S::Shape> axShapes[] = {
		{"sine", S::SHAPE_SINE}, {"square", S::SHAPE_SQUARE}, {"triangle", S::SHAPE_TRIANGLE}, {"saw", S::SHAPE_SAW}};
	for (const auto& rxShape : axShapes)
		if (xShape == rxShape.first)
			return rxShape.second;
	rxValue.Fail("expected \"sine\", \"square\", \"triangle\" or \"saw\"");
}

// Reads a number that must be given, above 0 and no more than fMost, which is itself allowed. It
// has no default, so callers test Has first where the field may be left out.
f32 ReadPositive(Tool_DiscObject& rxObject, const char* szName, f32 fMost)
{
	const Tool_DiscValue xValue = rxObject.Field(szName);
	const f32 f = xValue.F32();
	// Written as a negated range so that a NaN, which fails both comparisons, is refused too. The
	// limits passed in this file are whole numbers, so the cast in the message drops nothing.
	if (!(f > 0.0f && f <= fMost))
		xValue.Fail("expected a number above 0, at most " + std::to_string(s32(fMost)));
	return f;
}

// Reads a tone for both of its users, the sound track of a movie and a plain sample, and finishes
// the tone's object itself. Fields left out of the shape and tremolo keep what S::Tone starts
// with.
S::Tone ReadTone(const Tool_DiscValue& rxSource)
{
	Tool_DiscObject xTone = rxSource.Object();
	S::Tone x;
	if (xTone.Has("shape"))
		x.m_eShape = ReadShape(xTone.Field("shape"));
	// The rate must be read before the frequency, whose upper limit is half of it, the highest
	// frequency that samples at that rate can carry. The default 32000 allows up to 16000; the
	// division is whole, so 11025 allows up to 5512.
	x.m_uSampleRate = xTone.Has("rate") ? u32(xTone.Field("rate").Integer(8000, 48000)) : 32000u;
	x.m_fFrequency = ReadPositive(xTone, "frequency", f32(x.m_uSampleRate / 2));
	x.m_fSeconds = ReadPositive(xTone, "seconds", kfMostSeconds);
	x.m_fAmplitude = xTone.Has("amplitude") ? ReadPositive(xTone, "amplitude", 1.0f) : 1.0f;
	x.m_bLooping = xTone.Bool("looping", false);
	// A tremolo is given whole or not at all: once the object is there, both its rate and its
	// depth are read as required numbers.
	if (xTone.Has("tremolo"))
	{
		Tool_DiscObject xTremolo = xTone.Field("tremolo").Object();
		x.m_fTremoloRate = ReadPositive(xTremolo, "rate", 100.0f);
		x.m_fTremoloDepth = ReadPositive(xTremolo, "depth", 1.0f);
		xTremolo.Finish();
	}
	xTone.Finish();
	return x;
}

// A value of a table record, -1.0 (left as it is) when absent.
f32 OptionalValue(Tool_DiscObject& rxRecord, const char* szName) { return rxRecord.F32(szName, -1.0f); }
} // namespace

// A movie: its pictures (none for a movie of sound only, else a bar crossing a coloured field) and its
// sound (a tone, or none).
std::vector<u8> Tool_MakeDiscMovie(Tool_DiscObject& rxSource)
{
	Tool_MovieWriter::Movie x;
	// The width decides the kind of movie. A given width is at least 1, so 0 can only mean that it
	// was left out: the movie is then sound only, its height stays 0 and neither "height" nor
	// "pictures" is read.
	x.m_uWidth = u32(rxSource.Has("width") ? rxSource.Field("width").Integer(1, kiMostMovieSide) : 0);
	x.m_uHeight = u32(x.m_uWidth ? rxSource.Field("height").Integer(1, kiMostMovieSide) : 0);
	// Needed by both kinds: the number of pictures to draw, or the length in frames of a movie of
	// sound only.
	const u32 uFrames = u32(rxSource.Field("frames").Integer(1, kiMostMovieFrames));
	x.m_uRate = u32(rxSource.Has("rate") ? rxSource.Field("rate").Integer(1, 1000) : 30);
	x.m_uDivisor = u32(rxSource.Has("divisor") ? rxSource.Field("divisor").Integer(1, 1000) : 1);
	if (x.m_uWidth)
	{
		Tool_DiscObject xPictures = rxSource.Field("pictures").Object();
		u8 aucField[3], aucBar[3];
		for (int i = 0; i < 3; ++i)
		{
			// Array(3, 3) asks for exactly three numbers, one byte for each colour component.
			aucField[i] = xPictures.Field("field").Array(3, 3)[size_t(i)].U8();
			aucBar[i] = xPictures.Field("bar").Array(3, 3)[size_t(i)].U8();
		}
		// The bar may be as wide as the picture but no wider: a movie 320 across takes 1 to 320.
		const u32 uBarWidth = u32(xPictures.Field("bar width").Integer(1, x.m_uWidth));
		xPictures.Finish();
		x.m_aaucFrames = Tool_MovieWriter::BarFrames(x.m_uWidth, x.m_uHeight, uFrames, aucField, aucBar, uBarWidth);
	}
	else
		x.m_uSoundOnlyFrames = uFrames;
	if (rxSource.Has("tone"))
	{
		const S::Tone xTone = ReadTone(rxSource.Field("tone"));
		// The movie takes its sound rate from the tone, so that the samples are played at the rate
		// they were made for.
		x.m_uSoundRate = xTone.m_uSampleRate;
		x.m_asSound = S::ToneSamples(xTone);
	}
	rxSource.Finish();
	return Tool_MovieWriter::Write(x);
}

// A sample: its name (whose hash finds it), its sound ID (a dynamic one when absent) and its tone, or
// its movie (the movie is the entry, its sound track the sample).
void Tool_WriteDiscSoundSample(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const std::string xName = Tool_DiscPlainName(rxEntry.Field("name"), true);
	const u32 uSoundID = rxEntry.Has("id") ? u32(rxEntry.Field("id").Integer(1, 0x7FFFFFFE)) : S::kuDynamicID;
	std::vector<u8> aucEntry;
	// A movie wins over a tone; without a movie the tone is required.
	if (rxEntry.Has("movie"))
	{
		Tool_DiscObject xMovie = rxEntry.Field("movie").Object();
		// This call also finishes the movie's object, so only the entry itself is left to finish
		// below.
		aucEntry = Tool_MakeDiscMovie(xMovie);
	}
	else
		aucEntry = S::ToneEntry(ReadTone(rxEntry.Field("tone")));
	const bool bPadded = rxEntry.Bool("padded", false);
	rxEntry.Finish();
	S::WriteSample(rxOut, uSoundID, xName.c_str(), aucEntry, bPadded);
}

// The movies' subtitle table (SUBT, version 0): each record a start and an end time and a text ID.
void Tool_WriteDiscMovieSubtitles(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<Tool_FMVSubtitlesChunkWriter::Record> axRecords;
	// The table may be empty here, unlike the sound properties and mappings, which need at least
	// one record.
	for (const Tool_DiscValue& rxSource : rxEntry.Field("records").Array(0, kiMostTableRecords))
	{
		Tool_DiscObject xRecord = rxSource.Object();
		axRecords.push_back({xRecord.F32("start"), xRecord.F32("end"), xRecord.U32("text id")});
		xRecord.Finish();
	}
	rxEntry.Finish();
	Tool_FMVSubtitlesChunkWriter::Write(rxOut, axRecords);
}

// The sound property table. Only the ID is required in a record: {"id": 12, "volume": 0.5} becomes
// 12, -1, 0.5, -1, -1 in the order ID, pitch, volume, inner, outer.
void Tool_WriteDiscSoundProperties(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<Tool_ResourceChunkWriter::SoundProperties> axRecords;
	for (const Tool_DiscValue& rxSource : rxEntry.Field("records").Array(1, kiMostTableRecords))
	{
		Tool_DiscObject xRecord = rxSource.Object();
		Tool_ResourceChunkWriter::SoundProperties x{xRecord.U32("id"), OptionalValue(xRecord, "pitch"),
													OptionalValue(xRecord, "volume"), OptionalValue(xRecord, "inner"),
													OptionalValue(xRecord, "outer")};
		xRecord.Finish();
		axRecords.push_back(x);
	}
	rxEntry.Finish();
	Tool_ResourceChunkWriter::WriteResourceFile(rxOut, kuSoundProperties, 0, "sound properties",
												Tool_ResourceChunkWriter::SoundPropertiesData(axRecords));
}

// Each mapping names its target by ID or, from version 1, by the target's sample name.
void Tool_WriteDiscSoundMappings(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	// The version is settled before the records because it decides whether a target's name is
	// read, and it goes on to SoundIDMappingsData with them.
	const s32 iVersion = rxEntry.Has("version") ? s32(rxEntry.Field("version").Integer(0, 1)) : 1;
	std::vector<Tool_ResourceChunkWriter::SoundIDMapping> axRecords;
	for (const Tool_DiscValue& rxSource : rxEntry.Field("mappings").Array(1, kiMostTableRecords))
	{
		Tool_DiscObject xRecord = rxSource.Object();
		// The target ID and the name's hash are separate values, each 0 when not given. In version
		// 1 a record with only "target name" has target 0 and the hash in m_uThird; in version 0
		// the name is not read and m_uThird stays 0.
		Tool_ResourceChunkWriter::SoundIDMapping x{xRecord.U32("id"), xRecord.U32("target", 0), 0};
		if (iVersion >= 1 && xRecord.Has("target name"))
			x.m_uThird = Kelvo_GetHashID(Tool_DiscPlainName(xRecord.Field("target name"), true).c_str());
		xRecord.Finish();
		axRecords.push_back(x);
	}
	rxEntry.Finish();
	Tool_ResourceChunkWriter::WriteResourceFile(rxOut, kuSoundIDMappings, 0, "sound mappings",
												Tool_ResourceChunkWriter::SoundIDMappingsData(iVersion, axRecords));
}

// The level's reverb types, kept in the order of the source list, which may be empty. The default
// must be a real type from 0 to 6, while an entry of the list may also be -1.
void Tool_WriteDiscModuleReverb(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iDefault = s32(rxEntry.Field("default").Integer(0, kiLastReverbType));
	std::vector<s32> aiTypes;
	for (const Tool_DiscValue& rxType : rxEntry.Field("types").Array(0, 65536))
		aiTypes.push_back(s32(rxType.Integer(-1, kiLastReverbType)));
	rxEntry.Finish();
	Tool_ModuleReverbChunkWriter::Write(rxOut, iDefault, aiTypes);
}

// Reads a character's sound records in source order. It finishes each record but not rxCharacter,
// which stays with the caller. Absent values become real ones here (volume and pitch 1, radii 1
// and 10), not the -1 of the property table.
std::vector<Tool_HierarchyWriter::Sound> Tool_ReadDiscSoundRecords(Tool_DiscObject& rxCharacter)
{
	std::vector<Tool_HierarchyWriter::Sound> axSounds;
	for (const Tool_DiscValue& rxSource : rxCharacter.Array("sounds", 0, 256))
	{
		Tool_DiscObject xRecord = rxSource.Object();
		Tool_HierarchyWriter::Sound x;
		x.m_iAnimSoundID = s32(xRecord.Field("id").Integer(1, 0x7FFFFFFF));
		x.m_xName = Tool_DiscPlainName(xRecord.Field("name"), true);
		x.m_fVolume = xRecord.F32("volume", 1.0f);
		x.m_fInnerRadius = xRecord.F32("inner", 1.0f);
		x.m_fOuterRadius = xRecord.F32("outer", 10.0f);
		x.m_fPitch = xRecord.F32("pitch", 1.0f);
		xRecord.Finish();
		axSounds.push_back(x);
	}
	return axSounds;
}

// Reads the sound triggers of one clip in source order, without sorting them by time. As with the
// character's records, finishing rxClip is left to the caller.
std::vector<Kelvo_Animation_Sound> Tool_ReadDiscClipSounds(Tool_DiscObject& rxClip)
{
	std::vector<Kelvo_Animation_Sound> axSounds;
	for (const Tool_DiscValue& rxSource : rxClip.Array("sounds", 0, 256))
	{
		Tool_DiscObject xTrigger = rxSource.Object();
		const Tool_DiscValue xAt = xTrigger.Field("at");
		const f32 fAt = xAt.F32();
		// The time is a share of the clip, not seconds: 0.5 is halfway through, and both ends are
		// allowed. The negated test also refuses a NaN.
		if (!(fAt >= 0.0f && fAt <= 1.0f))
			xAt.Fail("expected a fraction of the clip from 0 to 1");
		// The sound number has the same range as the "id" of a character's sound record, so 0 is
		// refused in both.
		axSounds.push_back({fAt, s32(xTrigger.Field("sound").Integer(1, 0x7FFFFFFF))});
		xTrigger.Finish();
	}
	return axSounds;
}
