// The menus' kinds: "menu audio" (the UIAU chunk: the cues' sound events by name), "animator
// sequences" (the UIAN chunk: named key-framed tracks for the menu pages), "menu page" (the UIMP
// chunk: a page, identified by the hash of its name, with its elements and widgets, each identified by
// the hash of its name) and "menu text" (an HTXT page of strings, each identified by the hash of its name).
#include <nlohmann/json.hpp>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"

namespace
{
// Maps byte channels to the range 0 to 1: 255 gives 1.0 and 51 gives 0.2. It takes four elements
// without looking at the size, so callers pass an array read with both limits at 4.
void ReadColour(const std::vector<Tool_DiscValue>& axColour, f32 (&rafColour)[4])
{
	for (size_t i = 0; i < 4; ++i)
		rafColour[i] = f32(axColour[i].U8()) / 255.0f;
}

// The key kinds by name, with their words a key.
const struct
{
	const char* m_szName;
	u32 m_uDataType;
	// The count of numbers each key's "value" must hold. It also marks a match in ReadSequence,
	// where 0 means no kind was found, so a row here must not use 0.
	size_t m_uWords;
} s_axKeyKinds[] = {{"float", 1, 1}, {"vector2", 3, 2}, {"uv set", 4, 4}};

// Separate bits, or-ed together into a sequence's m_uFlags: loop with interpolate gives
// 0xC0000000.
constexpr u32 kuFlagLoop = 0x80000000u, kuFlagInterpolate = 0x40000000u, kuFlagBackAndForth = 0x20000000u;

// Flattens the keys into two lists that run side by side: one time a key in m_afTimes and uWords
// numbers a key in m_afValues, so the values of key i start at i * uWords. Three "vector2" keys
// give 3 times and 6 values.
Tool_GUIMenuWriter::Sequence ReadSequence(const Tool_DiscValue& rxSource)
{
	Tool_DiscObject xEntry = rxSource.Object();
	Tool_GUIMenuWriter::Sequence xSequence;
	xSequence.m_xName = Tool_DiscPlainName(xEntry.Field("name"), false);
	xSequence.m_uStateFlags = xEntry.U32("states", 2);
	xSequence.m_uModifyType = u32(xEntry.Field("modify type").Integer(0, 18));
	const Tool_DiscValue xKind = xEntry.Field("data");
	const std::string xKindName = xKind.String();
	size_t uWords = 0;
	for (const auto& rxKind : s_axKeyKinds)
		if (xKindName == rxKind.m_szName)
		{
			xSequence.m_uDataType = rxKind.m_uDataType;
			uWords = rxKind.m_uWords;
		}
	// The kind has to be settled before the keys are read, because uWords is the exact length
	// demanded of each key's value.
	if (uWords == 0)
		xKind.Fail("expected \"float\", \"vector2\" or \"uv set\"");
	f32 fLastTime = 0.0f;
	for (const Tool_DiscValue& rxKey : xEntry.Array("keys", 1, 256))
	{
		Tool_DiscObject xKey = rxKey.Object();
		const Tool_DiscValue xAt = xKey.Field("at");
		const f32 fTime = xAt.F32();
		// Equal neighbours pass, so 0, 0.5, 0.5, 1 is accepted, and the first key may come later
		// than 0. The test is written as a negation so that a NaN, which makes both comparisons
		// false, is refused as well.
		if (!(fTime >= fLastTime && fTime <= 1.0f))
			xAt.Fail("expected key times ascending from 0 to 1");
		fLastTime = fTime;
		xSequence.m_afTimes.push_back(fTime);
		for (const Tool_DiscValue& rxWord : xKey.Array("value", uWords, uWords))
			xSequence.m_afValues.push_back(rxWord.F32());
		xKey.Finish();
	}
	const Tool_DiscValue xDuration = xEntry.Field("duration");
	xSequence.m_fDuration = xDuration.F32();
	// Negated for the same reason as the key times: NaN is refused along with 0 and negative
	// durations.
	if (!(xSequence.m_fDuration > 0.0f))
		xDuration.Fail("expected a duration above 0");
	xSequence.m_uFlags = (xEntry.Bool("loop", false) ? kuFlagLoop : 0) | (xEntry.Bool("interpolate", false) ? kuFlagInterpolate : 0) |
						 (xEntry.Bool("back and forth", false) ? kuFlagBackAndForth : 0);
	xEntry.Finish();
	return xSequence;
}
// Reads a single optional command. When the field is absent the initial command is returned
// unchanged, and the leading button word stays 0 either way; ReadCommands is the one that takes it
// from the source.
Tool_GUIMenuWriter::Command ReadCommand(Tool_DiscObject& rxPage, const char* szField)
{
	Tool_GUIMenuWriter::Command xCommand{0, "", "", 0};
	if (!rxPage.Has(szField))
		return xCommand;
	Tool_DiscObject xSource = rxPage.Field(szField).Object();
	xCommand.m_xName = xSource.String("command");
	xCommand.m_xArgs = xSource.Has("args") ? xSource.String("args") : "";
	xSource.Finish();
	return xCommand;
}

// Reads what pages, elements and widgets have in common. It does not finish the object, because
// each caller goes on to read its own fields from it. Position, colour and translucency keep the
// defaults of BasePart when they are absent.
void ReadBasePart(Tool_DiscObject& rxPage, Tool_GUIMenuWriter::BasePart& rxBase)
{
	rxBase.m_xName = Tool_DiscPlainName(rxPage.Field("name"), false);
	// An object whose id the game fixes (a HUD page or widget) gives it as its hash, kept in place of
	// its name's.
	rxBase.m_uHashID = rxPage.Has("hash") ? rxPage.U32("hash") : Kelvo_GetHashID(rxBase.m_xName.c_str());
	if (rxPage.Has("position"))
	{
		const Kelvo_Vector_3 xPosition = rxPage.Vector3("position");
		rxBase.m_afPosition[0] = xPosition.x;
		rxBase.m_afPosition[1] = xPosition.y;
		rxBase.m_afPosition[2] = xPosition.z;
	}
	if (rxPage.Has("colour"))
	{
		const std::vector<Tool_DiscValue> axColour = rxPage.Array("colour", 4, 4);
		ReadColour(axColour, rxBase.m_afColour);
	}
	rxBase.m_uFlags = rxPage.U32("flags", 0);
	// Up to two threshold conditions: [threshold, comparison], against the value its widget shows.
	for (const Tool_DiscValue& rxSource : rxPage.Array("shown at value", 0, 2))
	{
		// A pair such as [50, 2] is kept as threshold 50 with comparison code 2. The threshold may
		// be any signed number, while the code has to lie between 0 and 5.
		const std::vector<Tool_DiscValue> axCondition = rxSource.Array(2, 2);
		rxBase.m_axThresholds.push_back({axCondition[0].S32(), u32(axCondition[1].Integer(0, 5))});
	}
	if (rxPage.Has("translucency"))
		rxBase.m_uTranslucency = u32(rxPage.Field("translucency").Integer(0, 13));
	for (const Tool_DiscValue& rxSource : rxPage.Array("shown while", 0, 64))
	{
		Tool_DiscObject xCondition = rxSource.Object();
		rxBase.m_axConditions.push_back(Tool_GUIMenuWriter::Condition{
			xCondition.String("variable"), xCondition.String("value"), u32(xCondition.Field("condition").Integer(0, 5))});
		xCondition.Finish();
	}
	for (const Tool_DiscValue& rxSource : rxPage.Array("animators", 0, 64))
	{
		Tool_DiscObject xAnimator = rxSource.Object();
		// The sequence is recorded by name only; nothing here looks it up among those read by
		// Tool_WriteDiscAnimatorSequences.
		rxBase.m_axAnimators.push_back(
			Tool_GUIMenuWriter::Animator{Tool_DiscPlainName(xAnimator.Field("sequence"), false), xAnimator.F32("speed", 1.0f), 0});
		xAnimator.Finish();
	}
}
// Makes one 16-bit unit from each byte. The step through unsigned char matters where char is
// signed: byte 0xE9 becomes 0x00E9, where a direct conversion would extend the sign and give
// 0xFFE9.
std::u16string Widened(const std::string& xText)
{
	std::u16string xWide;
	for (char c : xText)
		xWide.push_back(char16_t(static_cast<unsigned char>(c)));
	return xWide;
}

// A localised text id: the hash of the string's name in the menus' text files.
u32 TextID(const Tool_DiscValue& rxName) { return Kelvo_GetHashID(Tool_DiscPlainName(rxName, false).c_str()); }

// Declared ahead because the readers call each other: ReadElement and ReadWidget read their
// children through ReadChild, which picks one of the two again, so children can nest.
Tool_GUIMenuWriter::Object ReadChild(const Tool_DiscValue& rxSource);

// One element of a page: an image (a texture by disc name), a text (a string or a text id) or a status
// text (entries chosen by a console variable's value), each at its position with its size.
Tool_GUIMenuWriter::Object ReadElement(const Tool_DiscValue& rxSource)
{
	Tool_DiscObject xEntry = rxSource.Object();
	Tool_GUIMenuWriter::Object xObject;
	ReadBasePart(xEntry, xObject.m_xBase);
	// Required for each kind of element, a path included, whereas a page may leave its size out.
	const std::vector<Tool_DiscValue> axSize = xEntry.Array("size", 2, 2);
	xObject.m_fWidth = axSize[0].F32();
	xObject.m_fHeight = axSize[1].F32();
	// A reference into xObject, so what is set through it is part of the object returned.
	Tool_GUIMenuWriter::Element& e = xObject.m_xElement;
	const Tool_DiscValue xKind = xEntry.Field("element");
	const std::string xName = xKind.String();
	if (xName == "image")
	{
		// Elements take type numbers from 1001 and widgets from 2001. The version set beside a
		// type belongs to that type's record, so the two change together.
		xObject.m_uType = 1001;
		xObject.m_uVersion = 0;
		e.m_xTexture = xEntry.String("texture");
	}
	else if (xName == "text" || xName == "status text")
	{
		// Both text kinds share these three fields; the inner test then separates what differs.
		e.m_xFont = xEntry.Has("font") ? xEntry.String("font") : "";
		e.m_fFontScale = xEntry.F32("scale", 1.0f);
		e.m_uPrintFlags = xEntry.U32("print flags", 0);
		if (xName == "text")
		{
			xObject.m_uType = 1002;
			xObject.m_uVersion = 7;
			// A string of its own is written as a version 5 record (version 7 holds text ids only).
			if (xEntry.Has("text"))
			{
				// Replaces the 7 set above. With "text" given, "text id" is not read; without it,
				// "text id" is required.
				xObject.m_uVersion = 5;
				e.m_awcText = Widened(xEntry.String("text"));
			}
			else
				e.m_uTextID = TextID(xEntry.Field("text id"));
			e.m_fScrollRate = xEntry.F32("scroll rate", 0.0f);
			// The record holds no offset: a modifier sets it in every state.
			if (xEntry.Has("x offset"))
			{
				Tool_GUIMenuWriter::Modifier xOffset;
				xOffset.m_uState = 0x43F;
				xOffset.m_uModifyType = 7;
				xOffset.m_uDataType = 3;
				xOffset.m_auWords = {Tool_GUIMenuWriter::Bits(xEntry.F32("x offset"))};
				// Goes into the base part, which ReadBasePart has already filled; that method adds
				// no modifiers of its own.
				xObject.m_xBase.m_axModifiers.push_back(xOffset);
			}
		}
		else
		{
			xObject.m_uType = 1005;
			xObject.m_uVersion = 1;
			e.m_xConsoleVar = xEntry.String("variable");
			for (const Tool_DiscValue& rxEntrySource : xEntry.Array("entries", 1, 64))
			{
				Tool_DiscObject xStatus = rxEntrySource.Object();
				Tool_GUIMenuWriter::StatusEntry xLine;
				// The codes run from 0 to 7 here, against 0 to 5 for the conditions in
				// ReadBasePart.
				xLine.m_uCompare = u32(xStatus.Field("condition").Integer(0, 7));
				xLine.m_iThreshold = xStatus.S32("threshold", 0);
				xLine.m_uTextID = TextID(xStatus.Field("text id"));
				ReadColour(xStatus.Array("colour", 4, 4), xLine.m_afColour);
				xStatus.Finish();
				e.m_axEntries.push_back(xLine);
			}
		}
	}
	else if (xName == "path")
	{
		// A path through its points, sampled as given; its children ride on it.
		xObject.m_uType = 1003;
		xObject.m_uVersion = 0;
		// Samples are stored flat as x, y, z in source order, so 2 samples give 6 numbers and the
		// limit of 256 gives 768.
		for (const Tool_DiscValue& rxPoint : xEntry.Array("samples", 1, 256))
		{
			const Kelvo_Vector_3 xPoint = rxPoint.Vector3();
			e.m_afSamples.insert(e.m_afSamples.end(), {xPoint.x, xPoint.y, xPoint.z});
		}
	}
	else
		xKind.Fail("expected \"image\", \"text\", \"status text\" or \"path\"");
	// Children are accepted under each kind of element and keep their source order.
	for (const Tool_DiscValue& rxChild : xEntry.Array("children", 0, 256))
		xObject.m_axChildren.push_back(ReadChild(rxChild));
	xEntry.Finish();
	return xObject;
}

// The hash id of an object named on the page, 0 for none.
// The id of the object a field names: its name's hash, or, for a page whose id the game fixes, that id
// given as a number.
u32 NameID(Tool_DiscObject& rxEntry, const char* szField)
{
	if (!rxEntry.Has(szField))
		return 0;
	const Tool_DiscValue xValue = rxEntry.Field(szField);
	// A JSON number is the id itself, and a string is hashed just as ReadBasePart hashes an
	// object's name, so the same name on both sides gives the same id. An object that carries its
	// own "hash" has to be referred to by that number instead. Nothing here checks that such an
	// object exists.
	return xValue.Json().is_number() ? xValue.U32() : Kelvo_GetHashID(Tool_DiscPlainName(xValue, false).c_str());
}

// Ties a widget's name in the source to its type number and record version. ReadWidget switches on
// the type, so a new row whose kind has fields of its own needs a case there too.
struct WidgetKind
{
	const char* m_szName;
	u32 m_uType;
	u32 m_uVersion;
};
// Type 2011 has no name here because ReadWidget builds it itself, as the entry template of a list
// box or carousel. A "group" has no case in the switch, since only the shared fields are read for
// it.
const WidgetKind s_axWidgetKinds[] = {
	{"button", 2001, 3},		{"check box", 2002, 2}, {"slider", 2003, 2},		  {"text box", 2004, 4},
	{"text list box", 2005, 6}, {"group", 2006, 0},		{"animating image", 2007, 0}, {"progress bar", 2008, 0},
	{"numeric", 2009, 3},		{"list box", 2010, 3},	{"carousel", 2012, 3}};
// The index of a name is the value stored: "south" gives 3. The overlay search in ReadWidget
// repeats the length 5, so a new axis means changing both.
const char* const s_aszAxes[] = {"none", "north", "east", "south", "west"};

// Appends the commands in source order. Each must give "command"; the button word falls back to
// 0x10 when it is left out.
void ReadCommands(Tool_DiscObject& rxEntry, std::vector<Tool_GUIMenuWriter::Command>& raxCommands)
{
	for (const Tool_DiscValue& rxCommand : rxEntry.Array("commands", 0, 64))
	{
		Tool_DiscObject xCommand = rxCommand.Object();
		raxCommands.push_back(Tool_GUIMenuWriter::Command{xCommand.U32("button", 0x10), xCommand.String("command"),
														   xCommand.Has("args") ? xCommand.String("args") : "", 0});
		xCommand.Finish();
	}
}

// The fields the list kinds share: the size, the allowed and displayed counts, the commands and the
// repeat delays.
void ReadListFields(Tool_DiscObject& rxEntry, Tool_GUIMenuWriter::Object& rxObject)
{
	Tool_GUIMenuWriter::Widget& w = rxObject.m_xWidget;
	const std::vector<Tool_DiscValue> axSize = rxEntry.Array("size", 2, 2);
	rxObject.m_fWidth = axSize[0].F32();
	rxObject.m_fHeight = axSize[1].F32();
	// The allowed count may be 0, but at least one entry has to be displayed. The two are bounded
	// separately and not compared.
	w.m_uAllowed = u32(rxEntry.Field("allowed").Integer(0, 1024));
	w.m_uDisplayed = u32(rxEntry.Field("displayed").Integer(1, 1024));
	ReadCommands(rxEntry, w.m_axCommands);
	// Given as [initial, secondary]; both are needed once the field is present, and without it the
	// defaults of Widget stay.
	if (rxEntry.Has("repeat delays"))
	{
		const std::vector<Tool_DiscValue> axDelays = rxEntry.Array("repeat delays", 2, 2);
		w.m_fInitialRepeatDelay = axDelays[0].F32();
		w.m_fSecondaryRepeatDelay = axDelays[1].F32();
	}
}

// One widget: a button, check box, slider, text box, text list box, group, animating image, progress
// bar, numeric, list box or carousel, with its children, its navigation exits by the names of the
// widgets they lead to, and its kind's fields (links, images, texts and paths by name).
Tool_GUIMenuWriter::Object ReadWidget(const Tool_DiscValue& rxSource)
{
	// Works in stages: the base part, the kind, the exits and children, then a switch that reads
	// the kind's own fields into the same Widget. A size is read only for the text list box, list
	// box and carousel, through ReadListFields.
	Tool_DiscObject xEntry = rxSource.Object();
	Tool_GUIMenuWriter::Object xObject;
	ReadBasePart(xEntry, xObject.m_xBase);
	const Tool_DiscValue xKind = xEntry.Field("widget");
	const std::string xName = xKind.String();
	const WidgetKind* pxKind = nullptr;
	for (const WidgetKind& rxKind : s_axWidgetKinds)
		if (xName == rxKind.m_szName)
			pxKind = &rxKind;
	// The lines after this use pxKind without another test, so they rely on Fail not returning.
	if (!pxKind)
		xKind.Fail("expected \"button\", \"check box\", \"slider\", \"text box\", \"text list box\", \"group\", "
				   "\"animating image\", \"progress bar\", \"numeric\", \"list box\" or \"carousel\"");
	xObject.m_uType = pxKind->m_uType;
	xObject.m_uVersion = pxKind->m_uVersion;
	Tool_GUIMenuWriter::Widget& w = xObject.m_xWidget;
	if (xEntry.Has("exits"))
	{
		Tool_DiscObject xExits = xEntry.Field("exits").Object();
		// This order fixes the slots: left is m_auExits[0], right 1, up 2 and down 3. A direction
		// that is not given gets 0 from NameID.
		const char* const aszExits[] = {"left", "right", "up", "down"};
		for (u32 i = 0; i < 4; ++i)
			w.m_auExits[i] = NameID(xExits, aszExits[i]);
		xExits.Finish();
	}
	w.m_bCanBeSelectable = xEntry.Bool("selectable", true);
	for (const Tool_DiscValue& rxChild : xEntry.Array("children", 0, 256))
		xObject.m_axChildren.push_back(ReadChild(rxChild));
	// All kinds write to the one Widget, and some members serve several kinds under different
	// field names, so changing a member's meaning affects more than one case.
	switch (xObject.m_uType)
	{
	case 2001:
		w.m_uLink = NameID(xEntry, "link");
		w.m_uButtonFlags = xEntry.U32("button flags", 1);
		ReadCommands(xEntry, w.m_axCommands);
		w.m_fMinTimeBeforeActive = xEntry.F32("hidden for", 0.0f);
		w.m_fTimeBeforeAutoclick = xEntry.F32("auto-click after", 0.0f);
		break;
	case 2002:
		w.m_xConsoleVar = xEntry.Has("variable") ? xEntry.String("variable") : "";
		w.m_uKindFlags = xEntry.U32("check box flags", 0);
		break;
	case 2003:
		// The id of a path object, hashed from its name as that object's own id is; the samples
		// themselves are read in ReadElement.
		w.m_uPath = NameID(xEntry, "path");
		w.m_fStep = xEntry.F32("step", 0.0f);
		w.m_uEditingSound = xEntry.Has("sound") ? Kelvo_GetHashID(Tool_DiscPlainName(xEntry.Field("sound"), true).c_str()) : 0;
		w.m_uKindFlags = xEntry.U32("slider flags", 0);
		w.m_xConsoleVar = xEntry.Has("variable") ? xEntry.String("variable") : "";
		break;
	// The progress bar and the numeric share the range and step, and the inner test separates the
	// rest. A missing range leaves the limits at their defaults.
	case 2008:
	case 2009:
		if (xEntry.Has("range"))
		{
			const std::vector<Tool_DiscValue> axRange = xEntry.Array("range", 2, 2);
			w.m_fMin = axRange[0].F32();
			w.m_fMax = axRange[1].F32();
		}
		w.m_fStep = xEntry.F32("step", 0.0f);
		if (xObject.m_uType == 2008)
		{
			// Overlays are set by index and not appended, so m_axOverlays must already have a slot
			// for each of the four allowed. Slots beyond those given keep their defaults.
			const std::vector<Tool_DiscValue> axOverlays = xEntry.Array("overlays", 0, 4);
			for (size_t i = 0; i < axOverlays.size(); ++i)
			{
				Tool_DiscObject xOverlay = axOverlays[i].Object();
				w.m_axOverlays[i].m_uImage = NameID(xOverlay, "image");
				const Tool_DiscValue xAxis = xOverlay.Field("axis");
				const std::string xAxisName = xAxis.String();
				u32 uAxis = 0;
				// Walks the names until one matches: "east" stops at 2, and an unknown name runs
				// on to 5, which the next test refuses. The bound is tested first, so the array is
				// not read past its end.
				while (uAxis < 5 && xAxisName != s_aszAxes[uAxis])
					++uAxis;
				if (uAxis == 5)
					xAxis.Fail("expected \"none\", \"north\", \"east\", \"south\" or \"west\"");
				w.m_axOverlays[i].m_uAxis = uAxis;
				w.m_axOverlays[i].m_uFlags = xOverlay.Bool("crop uv", false) ? 1 : 0;
				xOverlay.Finish();
			}
		}
		else
		{
			w.m_uDisplayAsInteger = xEntry.Bool("integer", false) ? 1 : 0;
			w.m_uPrecision = xEntry.U32("precision", 3);
			w.m_uDecImage = NameID(xEntry, "decrease image");
			w.m_uIncImage = NameID(xEntry, "increase image");
			w.m_uFeedbackText = NameID(xEntry, "value text");
			w.m_xConsoleVar = xEntry.Has("variable") ? xEntry.String("variable") : "";
			w.m_uKindFlags = xEntry.U32("numeric flags", 0);
		}
		break;
	case 2004:
		// Here "text" names an object by its id, unlike the "text" of an element, which is the
		// string to show.
		w.m_uActiveText = NameID(xEntry, "text");
		w.m_uMaxChars = u32(xEntry.Field("max chars").Integer(0, 4096));
		w.m_bPassword = xEntry.Bool("password", false);
		w.m_bAllowBlank = xEntry.Bool("allow blank", false);
		w.m_xConsoleVar = xEntry.Has("variable") ? xEntry.String("variable") : "";
		break;
	case 2005:
		ReadListFields(xEntry, xObject);
		w.m_xFont = xEntry.Has("font") ? xEntry.String("font") : "";
		w.m_uTextFlags = xEntry.U32("print flags", 0);
		// For a text list box "population" is a single command object; a list box or carousel
		// takes an array of them under the same field name.
		w.m_xPopulation = ReadCommand(xEntry, "population");
		// The arrows use the members that hold a numeric's decrease and increase images: up goes
		// with decrease, down with increase.
		w.m_uDecImage = NameID(xEntry, "up arrow");
		w.m_uIncImage = NameID(xEntry, "down arrow");
		if (xEntry.Has("flash colour"))
			ReadColour(xEntry.Array("flash colour", 4, 4), w.m_afFlashColour);
		w.m_fFlashTime = xEntry.F32("flash time", 0.1f);
		w.m_fScrollRate = xEntry.F32("scroll rate", 0.0f);
		break;
	case 2007:
		// Frames and sequences are both optional, with at most 8 frames and 4 sequences.
		for (const Tool_DiscValue& rxSource : xEntry.Array("frames", 0, 8))
		{
			Tool_DiscObject xFrame = rxSource.Object();
			Tool_GUIMenuWriter::Frame xOut;
			xOut.m_xTexture = xFrame.String("texture");
			// Both the name and its hash are kept, and the hash is taken from the stored string so
			// that they agree. This hash leaves the extension out, unlike the plain
			// Kelvo_GetHashID used for the other ids.
			xOut.m_uTextureHash = Kelvo_GetHashID_IgnoreExtension(xOut.m_xTexture.c_str());
			const std::vector<Tool_DiscValue> axRect = xFrame.Array("rect", 4, 4);
			for (size_t i = 0; i < 4; ++i)
				xOut.m_afRect[i] = axRect[i].F32();
			// Without "uv" the frame keeps the default coordinates of Frame; "rect" has no such
			// fallback and must be given.
			if (xFrame.Has("uv"))
			{
				const std::vector<Tool_DiscValue> axUV = xFrame.Array("uv", 4, 4);
				for (size_t i = 0; i < 4; ++i)
					xOut.m_afUV[i] = axUV[i].F32();
			}
			xFrame.Finish();
			w.m_axFrames.push_back(xOut);
		}
		for (const Tool_DiscValue& rxSource : xEntry.Array("sequences", 0, 4))
		{
			Tool_DiscObject xSequence = rxSource.Object();
			Tool_GUIMenuWriter::AnimSequence xOut;
			xOut.m_fFPS = xSequence.F32("fps");
			for (const Tool_DiscValue& rxID : xSequence.Array("frames", 1, 0xFFFF))
				xOut.m_auFrameIDs.push_back(rxID.U32());
			// The cast loses nothing because the array above accepts at most 0xFFFF ids. With a
			// higher limit the count would wrap, 0x10000 becoming 0.
			xOut.m_uMaxFrames = u16(xOut.m_auFrameIDs.size());
			xSequence.Finish();
			w.m_axSequences.push_back(xOut);
		}
		break;
	case 2010:
	case 2012:
	{
		ReadListFields(xEntry, xObject);
		w.m_bLoop = xEntry.Bool("loop", false);
		// The objects under "entry" hang below an object made here and not read from the source,
		// so only its type, version, name and children are set. A widget named "Saves" gets the
		// template "Saves_Entry".
		Tool_GUIMenuWriter::Object xTemplate;
		xTemplate.m_uType = 2011;
		xTemplate.m_uVersion = 0;
		xTemplate.m_xBase.m_xName = xObject.m_xBase.m_xName + "_Entry";
		for (const Tool_DiscValue& rxChild : xEntry.Array("entry", 1, 256))
			xTemplate.m_axChildren.push_back(ReadChild(rxChild));
		// Done once the children are in, because the list takes a copy of xTemplate: a child added
		// to it later would be lost.
		xObject.m_axEntryTemplate = {xTemplate};
		// Unlike in ReadCommands, "command" may be left out here, and the button word is fixed at
		// 0.
		for (const Tool_DiscValue& rxSource : xEntry.Array("population", 0, 256))
		{
			Tool_DiscObject xCommand = rxSource.Object();
			w.m_axPopulation.push_back(Tool_GUIMenuWriter::Command{0, xCommand.Has("command") ? xCommand.String("command") : "",
																	 xCommand.Has("args") ? xCommand.String("args") : "", 0});
			xCommand.Finish();
		}
		break;
	}
	default: break;
	}
	// Comes after the switch, which is still reading this object's fields.
	xEntry.Finish();
	return xObject;
}

// The presence of "widget" alone decides, even if "element" is given too; without it ReadElement
// demands "element". The object opened here only answers that question, and the chosen reader
// opens the source again for itself.
Tool_GUIMenuWriter::Object ReadChild(const Tool_DiscValue& rxSource)
{
	return rxSource.Object().Has("widget") ? ReadWidget(rxSource) : ReadElement(rxSource);
}
} // namespace

// String names go through TextID, as the "text id" of an element does, so a name spelt alike in
// both places gives the same id. The page's own name is hashed in the same way.
void Tool_WriteDiscMenuText(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uPage = Kelvo_GetHashID(Tool_DiscPlainName(rxEntry.Field("page"), false).c_str());
	std::vector<Tool_HashedString> axStrings;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("strings", 1, 1024))
	{
		Tool_DiscObject xString = rxSource.Object();
		axStrings.push_back(Tool_HashedString{TextID(xString.Field("name")), Widened(xString.String("text"))});
		xString.Finish();
	}
	rxEntry.Finish();
	Tool_TextChunkWriter::WriteHashedText(rxOut, 1, uPage, axStrings);
}

// Builds the whole tree of children in memory before the writer is called. The page's fields are
// read straight from rxEntry, which ReadBasePart leaves open for the size, flags, commands and
// children that follow.
void Tool_WriteDiscMenuPage(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	Tool_GUIMenuWriter::Object xPage;
	ReadBasePart(rxEntry, xPage.m_xBase);
	// When present, the size needs both numbers, width first; when absent, the defaults of Object
	// stay.
	if (rxEntry.Has("size"))
	{
		const std::vector<Tool_DiscValue> axSize = rxEntry.Array("size", 2, 2);
		xPage.m_fWidth = axSize[0].F32();
		xPage.m_fHeight = axSize[1].F32();
	}
	xPage.m_uPageFlags = rxEntry.U32("page flags", 7);
	xPage.m_xOnInit = ReadCommand(rxEntry, "on init");
	xPage.m_xOnDeInit = ReadCommand(rxEntry, "on de-init");
	for (const Tool_DiscValue& rxChild : rxEntry.Array("children", 0, 256))
		xPage.m_axChildren.push_back(ReadChild(rxChild));
	rxEntry.Finish();
	Tool_GUIMenuWriter::WriteMenuPage(rxOut, xPage);
}

// A cue is known by its place in the list, so an empty name is stored as 0 to hold its slot: with
// ["", "click"] the hash of "click" stays second. Fewer than five cues give a shorter list, which
// is not padded here.
void Tool_WriteDiscMenuAudio(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<u32> auHashes;
	for (const Tool_DiscValue& rxCue : rxEntry.Array("cues", 0, 5))
	{
		const std::string xName = rxCue.String();
		auHashes.push_back(xName.empty() ? 0 : Kelvo_GetHashID(Tool_DiscPlainName(rxCue, true).c_str()));
	}
	rxEntry.Finish();
	Tool_GUIMenuWriter::WriteAudio(rxOut, auHashes);
}

// Reads each sequence in turn through ReadSequence, keeping source order. The list may be empty,
// and the writer is called even then.
void Tool_WriteDiscAnimatorSequences(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	std::vector<Tool_GUIMenuWriter::Sequence> axSequences;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("sequences", 0, 1024))
		axSequences.push_back(ReadSequence(rxSource));
	rxEntry.Finish();
	Tool_GUIMenuWriter::WriteSequences(rxOut, axSequences);
}
