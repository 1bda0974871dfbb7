#pragma once
// Writes the menus' chunks and records as the engine reads them: the "UIAU" cue chunk, the "UIAN"
// sequence chunk, and the records of console variables and commands, display conditions, command
// managers, modifiers and animators, each with its version word first (any version may be written,
// to make refused fixtures). Strings are padded strings; wide characters 16-bit.
//
//     Tool_ChunkWriter xFile;
//     Tool_GUIMenuWriter::WriteAudio(xFile, {uNavigate, uSelect, uBack});
//     Tool_GUIMenuWriter::WriteSequences(xFile, {xFade});
//     Tool_GUIMenuWriter::WriteMenuPage(xFile, xPage); // a "UIMP" chunk: a page and its tree
//     xFile.Terminator();
//
// Menu objects are written as their header (version, type code) and record: a page's and the
// elements' records here, other kinds' by the writer registered for their code (RegisterKind), or,
// without one, the base part alone (for fixtures of objects the engine cannot make).
#include <functional>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_GUIMenuWriter
{
public:
	struct Sequence
	{
		std::string m_xName;
		u32 m_uVersion = 0;
		u32 m_uStateFlags = 2;
		u32 m_uModifyType = 0;
		u32 m_uDataType = 1;
		std::vector<f32> m_afTimes;
		std::vector<f32> m_afValues; // every key's words in order (1, 2 or 4 a key by data type)
		f32 m_fDuration = 1.0f;
		u32 m_uFlags = 0;
		// The key count as written, when it must differ from the times' count (bad-count fixtures).
		s64 m_iCountOverride = -1;
	};
	struct Condition
	{
		std::string m_xVarName;
		std::string m_xValue;
		u32 m_uCondition = 1;
	};
	struct Command
	{
		u32 m_uAction = 0x10;
		std::string m_xName;
		std::string m_xArgs;
		u32 m_uVersion = 0;
	};
	// A modifier's value: m_auWords for the fixed kinds (floats by their bits), m_awcChars or
	// m_xChars for the strings (written with the count given, or their own length), m_xTexture for a
	// texture index.
	struct Modifier
	{
		u32 m_uVersion = 0;
		u32 m_uState = 2;
		u32 m_uModifyType = 0;
		u32 m_uDataType = 0;
		std::vector<u32> m_auWords;
		std::u16string m_awcChars;
		std::string m_xChars;
		std::string m_xTexture;
		s64 m_iCountOverride = -1;
	};

	struct Animator
	{
		std::string m_xSequence;
		f32 m_fSpeed = 1.0f;
		u32 m_uVersion = 0;
	};
	// The base part of every object's record; each field is written at the versions that hold it.
	struct BasePart
	{
		u32 m_uVersion = 11;
		std::string m_xName;
		f32 m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		u32 m_uHashID = 0;
		u32 m_uFlags = 0;
		// (threshold, comparison); version 0 writes the first alone (or 0, 0 without one).
		std::vector<std::pair<s32, u32>> m_axThresholds;
		u32 m_uTranslucency = 1;
		// Versions 5 to 9: one condition (no variable name: none); 10 on: the manager.
		Condition m_xConditionVar = Condition{"", "", 0};
		u32 m_uConditionOperator = 0;
		std::vector<Condition> m_axConditions;
		std::vector<Modifier> m_axModifiers;
		std::vector<Animator> m_axAnimators;
	};
	// A status text's entry.
	struct StatusEntry
	{
		u32 m_uCompare = 0;
		s32 m_iThreshold = 0;
		u32 m_uTextPage = 0x33155F; // version 1 on
		u32 m_uTextID = 0;
		f32 m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	};
	// The element kinds' fields (codes 1001 to 1005), each written at the versions that hold it; the
	// size is the object's width and height. Counts are the data's unless overridden (bad-count
	// fixtures).
	struct Element
	{
		u32 m_uBaseVersion = 0; // the element base part's version word
		// Image.
		f32 m_afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
		u32 m_uTextureHash = 0;
		std::string m_xTexture;
		// Text: narrow text (versions 0 to 3), wide text (4 and 5).
		std::string m_xText;
		std::u16string m_awcText;
		s64 m_iTextCountOverride = -1;
		u32 m_uTextPage = 0x33155F;
		u32 m_uTextID = 0;
		std::string m_xFont;
		f32 m_fFontScale = 1.0f;
		u32 m_uPrintFlags = 0;
		f32 m_fScrollRate = 0.0f;
		f32 m_fLineSpacing = 1.0f;
		// Status text (also the font, its scale and the print flags above).
		std::string m_xConsoleVar;
		std::vector<StatusEntry> m_axEntries;
		s64 m_iEntryCountOverride = -1;
		// Path: the curve word, the point count (10000 and 10001), the samples (x, y, z each).
		u32 m_uCurveWord = 0;
		u32 m_uPointCount = 0;
		std::vector<f32> m_afSamples;
		s64 m_iSampleCountOverride = -1;
		// Animation.
		u32 m_uSkin = 0;
		u32 m_uAnim = 0;
		u32 m_uAnimFlags = 1;
		f32 m_fFOV = 0.654f;
		f32 m_fZoom = 1.0f;
		f32 m_afCamera[3] = {0.0f, 0.0f, -1.0f};
		f32 m_afOrient[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afSpin[3] = {0.0f, 0.0f, 0.0f};
		u8 m_ucTrailing = 0;
	};
	// A progress bar's overlay: the image's hash id, the axis, the overlay flags.
	struct Overlay
	{
		u32 m_uImage = 0;
		u32 m_uAxis = 0;
		u32 m_uFlags = 0;
	};
	// An animating image's frame: the texture's hash id and name, the rectangle (x, y, width, height)
	// and the texture coordinates (U0, V0, U1, V1).
	struct Frame
	{
		u32 m_uTextureHash = 0;
		std::string m_xTexture;
		f32 m_afRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
		f32 m_afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	};
	// An animating image's sequence: the rate, the most frames and the frame ids (their count written
	// unless overridden).
	struct AnimSequence
	{
		f32 m_fFPS = 10.0f;
		u16 m_uMaxFrames = 0;
		std::vector<u32> m_auFrameIDs;
		s64 m_iIDCountOverride = -1;
	};
	// The widget kinds' fields (codes 2001 to 2012), each written at the versions that hold it, after
	// the widget part and the children. A list box's entry template is the object's m_axEntryTemplate.
	struct Widget
	{
		u32 m_uBaseVersion = 1;		 // the widget part's version word
		u32 m_auExits[4] = {};		 // hash ids: left, right, up, down
		bool m_bCanBeSelectable = true; // version 1 on
		// Button.
		u32 m_uLink = 0;
		u32 m_uButtonFlags = 1;
		std::vector<Command> m_axCommands; // version 1: the first alone, as a console command record
		s64 m_iCommandCountOverride = -1;
		f32 m_fMinTimeBeforeActive = 0.0f;
		f32 m_fTimeBeforeAutoclick = 0.0f;
		// Check box, numeric and slider: the bound variable and the kind's flags.
		std::string m_xConsoleVar;
		u32 m_uKindFlags = 0;
		// Numeric and progress bar.
		f32 m_fMax = 1.0f;
		f32 m_fMin = 0.0f;
		f32 m_fStep = 0.0f;
		f32 m_afFlashColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
		f32 m_fFlashTime = 0.1f;
		u32 m_uDisplayAsInteger = 0;
		u32 m_uPrecision = 3;
		u32 m_uDecImage = 0;
		u32 m_uIncImage = 0;
		u32 m_uFeedbackText = 0;
		f32 m_fInitialRepeatDelay = 0.5f;
		f32 m_fSecondaryRepeatDelay = 0.2f;
		Overlay m_axOverlays[4];
		// Slider (also m_fStep, m_xConsoleVar and m_uKindFlags).
		u32 m_uPath = 0;
		u32 m_uEditingSound = 0;
		// Text box: the shown text's hash id, the entry's length, the password and blank rules (and
		// m_xConsoleVar).
		u32 m_uActiveText = 0;
		u32 m_uMaxChars = 0;
		bool m_bPassword = false;
		bool m_bAllowBlank = false;
		// List boxes: the allowed and displayed counts (the size is the object's), the font, the print
		// flags, the population command, the scroll rate (text list box; also the flash colour and time,
		// the arrows and the repeat delays above) and the looping (list box and carousel).
		u32 m_uAllowed = 0;
		u32 m_uDisplayed = 1;
		std::string m_xFont;
		u32 m_uTextFlags = 0;
		Command m_xPopulation = Command{0, "", "", 0};
		f32 m_fScrollRate = 0.0f;
		bool m_bLoop = false;
		// List box and carousel: one population command per template child, by its place; from version
		// 2 each follows its key, the template child's path id unless given here.
		std::vector<Command> m_axPopulation;
		std::vector<u32> m_auPopulationKeys;
		// Animating image.
		std::vector<Frame> m_axFrames;
		std::vector<AnimSequence> m_axSequences;
		s64 m_iFrameCountOverride = -1;
		s64 m_iSequenceCountOverride = -1;
	};
	// A menu object: its header, base part and (for a page) the page's fields.
	struct Object
	{
		u32 m_uVersion = 5;
		u32 m_uType = 1;
		BasePart m_xBase;
		f32 m_fWidth = 0.0f;
		f32 m_fHeight = 0.0f;
		std::vector<Object> m_axChildren;
		s64 m_iChildCountOverride = -1;
		u32 m_uStartupWidget = 0;
		std::string m_xIgnoredName; // version 1 on, not read by the engine
		Command m_xOnInit = Command{0, "", "", 0};
		Command m_xOnDeInit = Command{0, "", "", 0};
		u32 m_uPageFlags = 7;
		// Any further words of a kind's record, for kind writers.
		std::vector<u32> m_auKindWords;
		Element m_xElement;
		Widget m_xWidget;
		// A list box's or a carousel's entry template (one object of code 2011).
		std::vector<Object> m_axEntryTemplate;
	};
	// Writes a kind's record after its header (the base part included).
	typedef std::function<void(Tool_ChunkWriter&, const Object&)> KindWriter;
	static void RegisterKind(u32 uType, KindWriter xWriter);

	// Chunks.
	static void WriteMenuPage(Tool_ChunkWriter& rxWriter, const Object& rxPage, s32 iVersion = 0);
	static void WriteAudio(Tool_ChunkWriter& rxWriter, const std::vector<u32>& auHashes, s32 iVersion = 0);
	static void WriteSequences(Tool_ChunkWriter& rxWriter, const std::vector<Sequence>& axSequences, s32 iVersion = 0);

	// Records.
	static void WriteSequence(Tool_ChunkWriter& rxWriter, const Sequence& rxSequence);
	static void WriteConsoleVar(Tool_ChunkWriter& rxWriter, const std::string& xName, u32 uVersion = 0);
	static void WriteConditionVar(Tool_ChunkWriter& rxWriter, const Condition& rxCondition, u32 uVersion = 0);
	static void WriteConditionVarManager(Tool_ChunkWriter& rxWriter, u32 uOperator, const std::vector<Condition>& axConditions,
										 u32 uVersion = 0);
	static void WriteConsoleCmd(Tool_ChunkWriter& rxWriter, const Command& rxCommand);
	// The count written is the entries' unless iCount is given.
	static void WriteCommandManager(Tool_ChunkWriter& rxWriter, const std::vector<Command>& axCommands, u32 uVersion = 0,
									s64 iCount = -1);
	static void WriteModifier(Tool_ChunkWriter& rxWriter, const Modifier& rxModifier);
	static void WriteAnimator(Tool_ChunkWriter& rxWriter, const std::string& xSequence, f32 fSpeed, u32 uVersion = 0,
							  u32 uReserved = 0);

	static void WriteBasePart(Tool_ChunkWriter& rxWriter, const BasePart& rxBase);
	// The header, then the record.
	static void WriteObject(Tool_ChunkWriter& rxWriter, const Object& rxObject);
	static void WritePageRecord(Tool_ChunkWriter& rxWriter, const Object& rxPage);
	// An element kind's record (the base part, the element base part, the kind's fields by the
	// object's version, the children).
	static void WriteElementRecord(Tool_ChunkWriter& rxWriter, const Object& rxElement);
	// A widget kind's record (the base part, the widget part, the children, the kind's fields by the
	// object's version).
	static void WriteWidgetRecord(Tool_ChunkWriter& rxWriter, const Object& rxWidget);
	// The widget part: its version, the four exits, from version 1 the selectable byte.
	static void WriteWidgetPart(Tool_ChunkWriter& rxWriter, const Widget& rxWidget);
	// A list box's or a carousel's fields after its children: the sizes, the commands, the entry
	// template, the population commands by the object's version, the repeat delays, the looping.
	static void WriteListBoxFields(Tool_ChunkWriter& rxWriter, const Object& rxList);
	// The count (or its override), then each child object.
	static void WriteChildren(Tool_ChunkWriter& rxWriter, const Object& rxParent);
	// A float's bits, for a modifier's words.
	static u32 Bits(f32 fValue);
};
