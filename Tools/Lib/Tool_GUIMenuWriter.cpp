/*
 * Serialises a tree of menu objects into records whose fields depend on version numbers.
 * WriteMenuPage opens the chunk and passes the page to WriteObject, which writes version and kind
 * and picks a record writer; the built-in ones start with the base part and recurse through
 * WriteChildren. The object, its base part and its element or widget part carry separate versions,
 * so a test must use the one of the part it stands in. Count overrides change the count word
 * alone, while the stored items are still written. Other kinds go to writers registered beforehand
 * through RegisterKind.
 */
#include "Tools/Lib/Tool_GUIMenuWriter.h"

#include <bit>
#include <map>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
// A negative override means the real size: -1 with 3 items gives 3, while 0 or 5 is written as
// given.
u32 CountOf(s64 iOverride, size_t uSize) { return iOverride >= 0 ? u32(iOverride) : u32(uSize); }

// Kind 2011 is left out because it is the entry template that WriteListBoxFields writes itself.
// Kind 2006 passes, but its record ends after the children, as it has no fields of its own.
bool IsWidgetKind(u32 uType)
{
	return uType >= 2001 && uType <= 2012 && uType != 2011;
}

// The map is built on first use, so RegisterKind also works from another file's static
// initialiser, whatever the order of initialisation.
std::map<u32, Tool_GUIMenuWriter::KindWriter>& KindWriters()
{
	static std::map<u32, Tool_GUIMenuWriter::KindWriter> s_xWriters;
	return s_xWriters;
}
} // namespace

// Keeps the bit pattern instead of converting the value: 1.0f gives 0x3F800000. A float can so be
// placed among plain words.
u32 Tool_GUIMenuWriter::Bits(f32 fValue) { return std::bit_cast<u32>(fValue); }

void Tool_GUIMenuWriter::WriteAudio(Tool_ChunkWriter& rxWriter, const std::vector<u32>& auHashes, s32 iVersion)
{
	rxWriter.Begin("UIAU", iVersion).U32(u32(auHashes.size()));
	for (u32 uHash : auHashes)
		rxWriter.U32(uHash);
	rxWriter.End();
}

void Tool_GUIMenuWriter::WriteSequences(Tool_ChunkWriter& rxWriter, const std::vector<Sequence>& axSequences, s32 iVersion)
{
	rxWriter.Begin("UIAN", iVersion).U32(u32(axSequences.size()));
	for (const Sequence& rxSequence : axSequences)
	{
		// The name belongs to the chunk's list and not to the sequence record, so WriteSequence
		// leaves it out.
		rxWriter.String(rxSequence.m_xName.c_str());
		WriteSequence(rxWriter, rxSequence);
	}
	rxWriter.End();
}

void Tool_GUIMenuWriter::WriteSequence(Tool_ChunkWriter& rxWriter, const Sequence& rxSequence)
{
	rxWriter.U32(rxSequence.m_uVersion).U32(rxSequence.m_uStateFlags).U32(rxSequence.m_uModifyType);
	// The count is that of the times. The values follow without a count of their own, so the
	// caller must supply as many as the sequence's types call for.
	rxWriter.U32(rxSequence.m_uDataType).U32(CountOf(rxSequence.m_iCountOverride, rxSequence.m_afTimes.size()));
	for (f32 fTime : rxSequence.m_afTimes)
		rxWriter.F32(fTime);
	for (f32 fValue : rxSequence.m_afValues)
		rxWriter.F32(fValue);
	rxWriter.F32(rxSequence.m_fDuration).U32(rxSequence.m_uFlags);
}

void Tool_GUIMenuWriter::WriteConsoleVar(Tool_ChunkWriter& rxWriter, const std::string& xName, u32 uVersion)
{
	rxWriter.U32(uVersion).String(xName.c_str());
}

void Tool_GUIMenuWriter::WriteConditionVar(Tool_ChunkWriter& rxWriter, const Condition& rxCondition, u32 uVersion)
{
	rxWriter.U32(uVersion);
	// The nested variable has a version word of its own and takes the default one, not the
	// condition's.
	WriteConsoleVar(rxWriter, rxCondition.m_xVarName);
	rxWriter.String(rxCondition.m_xValue.c_str()).U32(rxCondition.m_uCondition);
}

void Tool_GUIMenuWriter::WriteConditionVarManager(Tool_ChunkWriter& rxWriter, u32 uOperator,
												  const std::vector<Condition>& axConditions, u32 uVersion)
{
	rxWriter.U32(uVersion).U32(uOperator).U32(u32(axConditions.size()));
	for (const Condition& rxCondition : axConditions)
		WriteConditionVar(rxWriter, rxCondition);
}

void Tool_GUIMenuWriter::WriteConsoleCmd(Tool_ChunkWriter& rxWriter, const Command& rxCommand)
{
	rxWriter.U32(rxCommand.m_uVersion).String(rxCommand.m_xName.c_str()).String(rxCommand.m_xArgs.c_str());
}

void Tool_GUIMenuWriter::WriteCommandManager(Tool_ChunkWriter& rxWriter, const std::vector<Command>& axCommands,
											 u32 uVersion, s64 iCount)
{
	rxWriter.U32(uVersion).U32(CountOf(iCount, axCommands.size()));
	for (const Command& rxCommand : axCommands)
	{
		// The action stands before the command here and is not part of WriteConsoleCmd, so
		// commands written singly, such as a page's init commands, carry none.
		rxWriter.U32(rxCommand.m_uAction);
		WriteConsoleCmd(rxWriter, rxCommand);
	}
}

void Tool_GUIMenuWriter::WriteModifier(Tool_ChunkWriter& rxWriter, const Modifier& rxModifier)
{
	rxWriter.U32(rxModifier.m_uVersion).U32(rxModifier.m_uState).U32(rxModifier.m_uModifyType).U32(rxModifier.m_uDataType);
	// The data type fixes the layout of the rest: 6 is counted 16-bit characters, 7 counted bytes
	// without a terminator, 9 a string. Other types write their words uncounted, so the caller
	// must give exactly as many as the type holds.
	switch (rxModifier.m_uDataType)
	{
	case 6:
		rxWriter.U32(CountOf(rxModifier.m_iCountOverride, rxModifier.m_awcChars.size()));
		for (char16_t wc : rxModifier.m_awcChars)
			rxWriter.Char16(wc);
		break;
	case 7:
		rxWriter.U32(CountOf(rxModifier.m_iCountOverride, rxModifier.m_xChars.size()));
		rxWriter.Bytes(rxModifier.m_xChars.data(), u32(rxModifier.m_xChars.size()));
		break;
	case 9:
		rxWriter.String(rxModifier.m_xTexture.c_str());
		break;
	default:
		for (u32 uWord : rxModifier.m_auWords)
			rxWriter.U32(uWord);
	}
}

void Tool_GUIMenuWriter::WriteAnimator(Tool_ChunkWriter& rxWriter, const std::string& xSequence, f32 fSpeed,
									   u32 uVersion, u32 uReserved)
{
	rxWriter.U32(uVersion).String(xSequence.c_str()).F32(fSpeed);
	// Version 1 alone has this word; later versions drop it again, so the test must not become "at
	// least 1".
	if (uVersion == 1)
		rxWriter.U32(uReserved);
}

// A second registration for a kind replaces the first. Kinds with a built-in record never reach
// the map, so registering a writer for them has no effect.
void Tool_GUIMenuWriter::RegisterKind(u32 uType, KindWriter xWriter) { KindWriters()[uType] = std::move(xWriter); }

void Tool_GUIMenuWriter::WriteMenuPage(Tool_ChunkWriter& rxWriter, const Object& rxPage, s32 iVersion)
{
	rxWriter.Begin("UIMP", iVersion);
	WriteObject(rxWriter, rxPage);
	rxWriter.End();
}

void Tool_GUIMenuWriter::WriteBasePart(Tool_ChunkWriter& rxWriter, const BasePart& rxBase)
{
	const u32 uVersion = rxBase.m_uVersion;
	rxWriter.U32(uVersion);
	// A version above 11 leaves the version word alone as the whole base part; the calling record
	// still writes its own fields after it.
	if (uVersion > 11)
		return;
	rxWriter.String(rxBase.m_xName.c_str());
	for (f32 fChannel : rxBase.m_afColour)
		rxWriter.F32(fChannel);
	for (f32 fAxis : rxBase.m_afPosition)
		rxWriter.F32(fAxis);
	rxWriter.U32(rxBase.m_uHashID).U32(rxBase.m_uFlags);
	if (uVersion == 0)
	{
		// Version 0 holds exactly one pair and no count, so an empty list becomes a pair of zeros
		// and pairs after the first are not written.
		const std::pair<s32, u32> xFirst = rxBase.m_axThresholds.empty() ? std::pair<s32, u32>{0, 0} : rxBase.m_axThresholds[0];
		rxWriter.S32(xFirst.first).U32(xFirst.second);
	}
	else
	{
		rxWriter.U32(u32(rxBase.m_axThresholds.size()));
		for (const auto& [iThreshold, uCompare] : rxBase.m_axThresholds)
			rxWriter.S32(iThreshold).U32(uCompare);
	}
	rxWriter.U32(rxBase.m_uTranslucency);
	// The three ranges add up: version 2 writes two zero words, version 3 four, versions 4 to 8
	// six, and from 9 on four again.
	if (uVersion >= 2 && uVersion <= 8)
		rxWriter.U32(0).U32(0);
	if (uVersion >= 3)
		rxWriter.U32(0).U32(0);
	if (uVersion >= 4)
		rxWriter.U32(0).U32(0);
	// Versions 5 to 9 hold a single condition, later ones a list with an operator; they come from
	// different members, so the caller must fill the one its version uses.
	if (uVersion >= 5 && uVersion <= 9)
		WriteConditionVar(rxWriter, rxBase.m_xConditionVar);
	else if (uVersion >= 10)
		WriteConditionVarManager(rxWriter, rxBase.m_uConditionOperator, rxBase.m_axConditions);
	if (uVersion >= 6)
	{
		rxWriter.U32(u32(rxBase.m_axModifiers.size()));
		for (const Modifier& rxModifier : rxBase.m_axModifiers)
			WriteModifier(rxWriter, rxModifier);
	}
	if (uVersion >= 8)
	{
		rxWriter.U32(u32(rxBase.m_axAnimators.size()));
		for (const Animator& rxAnimator : rxBase.m_axAnimators)
			WriteAnimator(rxWriter, rxAnimator.m_xSequence, rxAnimator.m_fSpeed, rxAnimator.m_uVersion);
	}
}

// Version and kind always come first, since they decide how the rest is laid out; the record
// writers called from here do not repeat them.
void Tool_GUIMenuWriter::WriteObject(Tool_ChunkWriter& rxWriter, const Object& rxObject)
{
	rxWriter.U32(rxObject.m_uVersion).U32(rxObject.m_uType);
	if (rxObject.m_uType == 1)
	{
		WritePageRecord(rxWriter, rxObject);
		return;
	}
	if (rxObject.m_uType >= 1001 && rxObject.m_uType <= 1005)
	{
		WriteElementRecord(rxWriter, rxObject);
		return;
	}
	if (IsWidgetKind(rxObject.m_uType))
	{
		WriteWidgetRecord(rxWriter, rxObject);
		return;
	}
	// A kind with neither a built-in nor a registered writer gets its base part only; its children
	// are not written.
	const auto itKind = KindWriters().find(rxObject.m_uType);
	if (itKind != KindWriters().end())
		itKind->second(rxWriter, rxObject);
	else
		WriteBasePart(rxWriter, rxObject.m_xBase);
}

// Children are written depth first: each one's whole record, its own children included, ends
// before the next begins.
void Tool_GUIMenuWriter::WriteChildren(Tool_ChunkWriter& rxWriter, const Object& rxParent)
{
	rxWriter.U32(CountOf(rxParent.m_iChildCountOverride, rxParent.m_axChildren.size()));
	for (const Object& rxChild : rxParent.m_axChildren)
		WriteObject(rxWriter, rxChild);
}

void Tool_GUIMenuWriter::WritePageRecord(Tool_ChunkWriter& rxWriter, const Object& rxPage)
{
	WriteBasePart(rxWriter, rxPage.m_xBase);
	rxWriter.F32(rxPage.m_fWidth).F32(rxPage.m_fHeight);
	// The children lie in the middle of the page record, so the fields of later versions follow
	// the whole subtree.
	WriteChildren(rxWriter, rxPage);
	rxWriter.U32(rxPage.m_uStartupWidget);
	if (rxPage.m_uVersion >= 1)
		rxWriter.String(rxPage.m_xIgnoredName.c_str());
	if (rxPage.m_uVersion >= 2)
		rxWriter.S32(0);
	if (rxPage.m_uVersion >= 3)
	{
		WriteConsoleCmd(rxWriter, rxPage.m_xOnInit);
		WriteConsoleCmd(rxWriter, rxPage.m_xOnDeInit);
	}
	if (rxPage.m_uVersion >= 4)
		rxWriter.U32(rxPage.m_uPageFlags);
}

void Tool_GUIMenuWriter::WriteElementRecord(Tool_ChunkWriter& rxWriter, const Object& rxObject)
{
	const Element& e = rxObject.m_xElement;
	const u32 v = rxObject.m_uVersion;
	WriteBasePart(rxWriter, rxObject.m_xBase);
	rxWriter.U32(e.m_uBaseVersion);
	// The size depends on the element part's version, not the object's; any version other than 0
	// leaves it out.
	if (e.m_uBaseVersion == 0)
		rxWriter.F32(rxObject.m_fWidth).F32(rxObject.m_fHeight);
	switch (rxObject.m_uType)
	{
	case 1001:
		for (f32 f : e.m_afUV)
			rxWriter.F32(f);
		rxWriter.U32(e.m_uTextureHash).String(e.m_xTexture.c_str());
		break;
	case 1002:
		// The text changes form with the version: a string up to 3, counted 16-bit characters in 4
		// and 5, a page number from 6 on. Version 5 thus writes the characters, text ID, font,
		// scale, print flags and scroll rate.
		if (v <= 3)
			rxWriter.String(e.m_xText.c_str());
		else if (v <= 5)
		{
			rxWriter.U32(CountOf(e.m_iTextCountOverride, e.m_awcText.size()));
			for (char16_t wc : e.m_awcText)
				rxWriter.Char16(wc);
		}
		if (v >= 6)
			rxWriter.U32(e.m_uTextPage);
		if (v >= 2)
			rxWriter.U32(e.m_uTextID);
		rxWriter.String(e.m_xFont.c_str());
		if (v >= 1)
			rxWriter.F32(e.m_fFontScale);
		if (v >= 3)
			rxWriter.U32(e.m_uPrintFlags);
		if (v >= 5)
			rxWriter.F32(e.m_fScrollRate);
		if (v >= 7)
			rxWriter.F32(e.m_fLineSpacing);
		break;
	case 1003:
		rxWriter.U32(e.m_uCurveWord);
		// Below 10000 the word is itself the number of points, so 4 is followed by 64 pattern
		// bytes. 10000 and 10001 are followed by a separate count, and 10001 by 12 more bytes
		// after the points. Larger words get one filler word.
		if (e.m_uCurveWord < 10002)
		{
			const u32 uPoints = e.m_uCurveWord < 10000 ? e.m_uCurveWord : e.m_uPointCount;
			if (e.m_uCurveWord >= 10000)
				rxWriter.U32(uPoints);
			rxWriter.Fill(uPoints * 16, 0xAB);
			if (e.m_uCurveWord == 10001)
				rxWriter.Fill(12, 0xCD);
		}
		else
			rxWriter.U32(0xEEEEEEEEu);
		// Samples are counted in threes: 12 floats give a count of 4. The length should be a
		// multiple of three, as all floats are written.
		rxWriter.U32(CountOf(e.m_iSampleCountOverride, e.m_afSamples.size() / 3));
		for (f32 f : e.m_afSamples)
			rxWriter.F32(f);
		break;
	case 1004:
		rxWriter.U32(e.m_uSkin);
		// Version 0 leaves the animation words out when there is no skin; later versions write
		// them even then.
		if (v >= 1 || e.m_uSkin != 0)
			rxWriter.U32(e.m_uAnim).U32(e.m_uAnimFlags);
		rxWriter.F32(e.m_fFOV).F32(e.m_fZoom);
		for (f32 f : e.m_afCamera)
			rxWriter.F32(f);
		for (f32 f : e.m_afOrient)
			rxWriter.F32(f);
		if (v >= 2)
		{
			for (f32 f : e.m_afSpin)
				rxWriter.F32(f);
		}
		if (v >= 3)
			rxWriter.U8(e.m_ucTrailing);
		break;
	case 1005:
		rxWriter.String(e.m_xFont.c_str()).F32(e.m_fFontScale).U32(e.m_uPrintFlags);
		WriteConsoleVar(rxWriter, e.m_xConsoleVar);
		rxWriter.U32(CountOf(e.m_iEntryCountOverride, e.m_axEntries.size()));
		for (const StatusEntry& rxEntry : e.m_axEntries)
		{
			// The comparison comes before the threshold here, the reverse of the base part's
			// threshold pairs.
			rxWriter.U32(rxEntry.m_uCompare).S32(rxEntry.m_iThreshold);
			if (v >= 1)
				rxWriter.U32(rxEntry.m_uTextPage);
			rxWriter.U32(rxEntry.m_uTextID);
			for (f32 f : rxEntry.m_afColour)
				rxWriter.F32(f);
		}
		break;
	default: break;
	}
	// An element's children follow its kind's fields, whereas a widget's come before them.
	WriteChildren(rxWriter, rxObject);
}

void Tool_GUIMenuWriter::WriteWidgetPart(Tool_ChunkWriter& rxWriter, const Widget& w)
{
	rxWriter.U32(w.m_uBaseVersion);
	// Versions above 1 hold nothing but the version word; the byte exists in version 1 alone.
	if (w.m_uBaseVersion <= 1)
	{
		for (u32 uExit : w.m_auExits)
			rxWriter.U32(uExit);
		if (w.m_uBaseVersion == 1)
			rxWriter.U8(w.m_bCanBeSelectable ? 1 : 0);
	}
}

void Tool_GUIMenuWriter::WriteWidgetRecord(Tool_ChunkWriter& rxWriter, const Object& rxObject)
{
	const Widget& w = rxObject.m_xWidget;
	const u32 v = rxObject.m_uVersion;
	WriteBasePart(rxWriter, rxObject.m_xBase);
	WriteWidgetPart(rxWriter, w);
	// The children must precede the switch, because the widget kinds' own fields begin only after
	// the subtree.
	WriteChildren(rxWriter, rxObject);
	switch (rxObject.m_uType)
	{
	case 2001:
		rxWriter.U32(w.m_uLink).U32(w.m_uButtonFlags);
		if (v == 1)
			WriteConsoleCmd(rxWriter, w.m_axCommands.empty() ? Command{0x10, "", "", 0} : w.m_axCommands.front());
		else if (v >= 2)
			WriteCommandManager(rxWriter, w.m_axCommands, 0, w.m_iCommandCountOverride);
		if (v >= 3)
			rxWriter.F32(w.m_fMinTimeBeforeActive).F32(w.m_fTimeBeforeAutoclick);
		break;
	case 2002:
		if (v >= 1)
			WriteConsoleVar(rxWriter, w.m_xConsoleVar);
		if (v >= 2)
			rxWriter.U32(w.m_uKindFlags);
		break;
	case 2003:
		rxWriter.U32(w.m_uPath);
		if (v >= 1)
			rxWriter.F32(w.m_fStep).U32(w.m_uEditingSound).U32(w.m_uKindFlags);
		if (v >= 2)
			WriteConsoleVar(rxWriter, w.m_xConsoleVar);
		break;
	case 2008:
		rxWriter.F32(w.m_fMax).F32(w.m_fMin).F32(w.m_fStep);
		// The overlays have no count in the record, so their number must be the one the reader
		// expects.
		for (const Overlay& rxOverlay : w.m_axOverlays)
			rxWriter.U32(rxOverlay.m_uImage).U32(rxOverlay.m_uAxis).U32(rxOverlay.m_uFlags);
		break;
	case 2009:
		rxWriter.F32(w.m_fMax).F32(w.m_fMin).F32(w.m_fStep);
		for (f32 f : w.m_afFlashColour)
			rxWriter.F32(f);
		rxWriter.F32(w.m_fFlashTime).U32(w.m_uDisplayAsInteger).U32(w.m_uPrecision);
		rxWriter.U32(w.m_uDecImage).U32(w.m_uIncImage).U32(w.m_uFeedbackText);
		if (v >= 1)
			WriteConsoleVar(rxWriter, w.m_xConsoleVar);
		if (v >= 2)
			rxWriter.F32(w.m_fInitialRepeatDelay).F32(w.m_fSecondaryRepeatDelay);
		if (v >= 3)
			rxWriter.U32(w.m_uKindFlags);
		break;
	case 2004:
		rxWriter.U32(w.m_uActiveText);
		if (v >= 1)
			rxWriter.U32(w.m_uMaxChars);
		// Fields stand in the layout's order, not the order of the versions that added them: these
		// bytes of versions 3 and 4 come before the variable of version 2.
		if (v >= 3)
			rxWriter.U8(w.m_bPassword ? 1 : 0);
		if (v >= 4)
			rxWriter.U8(w.m_bAllowBlank ? 1 : 0);
		if (v >= 2)
			WriteConsoleVar(rxWriter, w.m_xConsoleVar);
		break;
	case 2005:
		rxWriter.F32(rxObject.m_fWidth).F32(rxObject.m_fHeight).U32(w.m_uAllowed).U32(w.m_uDisplayed);
		rxWriter.String(w.m_xFont.c_str());
		if (v >= 1)
			rxWriter.U32(w.m_uTextFlags);
		if (v >= 2)
			WriteCommandManager(rxWriter, w.m_axCommands, 0, w.m_iCommandCountOverride);
		if (v >= 3)
			WriteConsoleCmd(rxWriter, w.m_xPopulation);
		if (v >= 4)
		{
			rxWriter.U32(w.m_uDecImage).U32(w.m_uIncImage);
			for (f32 f : w.m_afFlashColour)
				rxWriter.F32(f);
			rxWriter.F32(w.m_fFlashTime);
		}
		if (v >= 5)
			rxWriter.F32(w.m_fInitialRepeatDelay).F32(w.m_fSecondaryRepeatDelay);
		if (v >= 6)
			rxWriter.F32(w.m_fScrollRate);
		break;
	case 2007:
		rxWriter.U32(CountOf(w.m_iFrameCountOverride, w.m_axFrames.size()));
		for (const Frame& rxFrame : w.m_axFrames)
		{
			rxWriter.U32(rxFrame.m_uTextureHash).String(rxFrame.m_xTexture.c_str());
			for (f32 f : rxFrame.m_afRect)
				rxWriter.F32(f);
			for (f32 f : rxFrame.m_afUV)
				rxWriter.F32(f);
		}
		rxWriter.U32(CountOf(w.m_iSequenceCountOverride, w.m_axSequences.size()));
		for (const AnimSequence& rxSequence : w.m_axSequences)
		{
			rxWriter.F32(rxSequence.m_fFPS).U16(rxSequence.m_uMaxFrames);
			// The number of IDs is a 16-bit field although each ID takes 32 bits, so a sequence
			// must stay below 65536 IDs.
			rxWriter.U16(u16(CountOf(rxSequence.m_iIDCountOverride, rxSequence.m_auFrameIDs.size())));
			for (u32 uID : rxSequence.m_auFrameIDs)
				rxWriter.U32(uID);
		}
		break;
	case 2010:
	case 2012: WriteListBoxFields(rxWriter, rxObject); break;
	default: break;
	}
}

void Tool_GUIMenuWriter::WriteListBoxFields(Tool_ChunkWriter& rxWriter, const Object& rxList)
{
	const Widget& w = rxList.m_xWidget;
	const u32 v = rxList.m_uVersion;
	rxWriter.F32(rxList.m_fWidth).F32(rxList.m_fHeight).U32(w.m_uAllowed).U32(w.m_uDisplayed);
	WriteCommandManager(rxWriter, w.m_axCommands, 0, w.m_iCommandCountOverride);
	// A list without a template still needs one in the record, so a childless default of kind 2011
	// is used. It must live as long as rxTemplate, which may refer to it.
	Object xTemplate;
	xTemplate.m_uType = 2011;
	xTemplate.m_uVersion = 0;
	const Object& rxTemplate = rxList.m_axEntryTemplate.empty() ? xTemplate : rxList.m_axEntryTemplate.front();
	// The template's header and record: the base part, the widget part and its children.
	rxWriter.U32(rxTemplate.m_uVersion).U32(rxTemplate.m_uType);
	// The template is written piece by piece because WriteObject does not treat 2011 as a widget
	// and would leave out the widget part and the children.
	WriteBasePart(rxWriter, rxTemplate.m_xBase);
	WriteWidgetPart(rxWriter, rxTemplate.m_xWidget);
	WriteChildren(rxWriter, rxTemplate);
	if (v >= 1)
	{
		// The loop follows the template's children, not the commands given, and writes no count:
		// surplus commands are ignored and missing ones become empty, which keeps one per child.
		for (size_t i = 0; i < rxTemplate.m_axChildren.size(); ++i)
		{
			if (v >= 2)
			{
				// A key given at this index wins; otherwise it is the hash of the template's and
				// child's names, such as "Row/Title" for child "Title" of template "Row".
				const std::string xPath = rxTemplate.m_xBase.m_xName + "/" + rxTemplate.m_axChildren[i].m_xBase.m_xName;
				rxWriter.U32(i < w.m_auPopulationKeys.size() ? w.m_auPopulationKeys[i] : Kelvo_GetHashID(xPath.c_str()));
			}
			WriteConsoleCmd(rxWriter, i < w.m_axPopulation.size() ? w.m_axPopulation[i] : Command{0, "", "", 0});
		}
	}
	rxWriter.F32(w.m_fInitialRepeatDelay).F32(w.m_fSecondaryRepeatDelay);
	// From version 3 on the loop switch closes the record as a single byte, so what follows need
	// not start on a multiple of four.
	if (v >= 3)
		rxWriter.U8(w.m_bLoop ? 1 : 0);
}
