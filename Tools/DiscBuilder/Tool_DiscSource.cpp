/*
 * Turns JSON text into range-checked C++ values and reports the first fault as an exception that
 * names its place. Tool_ReadDiscSource parses the text; a Tool_DiscValue then pairs one node with
 * its file and field path, and Object() and Array() step down while extending that path.
 * Tool_DiscObject records each name passed to Field(), and Finish() compares that record with the
 * names present, so it has to run after the last read. The helpers at the end read groups of
 * fields from an entry and leave its Finish() to the caller.
 */
#include "Tools/DiscBuilder/Tool_DiscSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <sstream>

// The node is held by reference while both names are copied, so the parsed document must outlive
// every value and object made from it.
Tool_DiscValue::Tool_DiscValue(const nlohmann::json& rxValue, const std::string& xFile, const std::string& xField)
	: m_rxValue(rxValue), m_xFile(xFile), m_xField(xField)
{
}

void Tool_DiscValue::Fail(const std::string& xProblem) const
{
	throw Tool_DiscSourceError(m_xFile + ": " + (m_xField.empty() ? std::string("(the whole file)") : m_xField) +
							   ": " + xProblem);
}

f32 Tool_DiscValue::F32() const
{
	if (!m_rxValue.is_number())
		Fail("expected a number");
	const double d = m_rxValue.get<double>();
	// The test is negated so that NaN fails too, and it comes before the cast because converting a
	// double beyond float range is undefined. 1e39 is refused, as FLT_MAX is about 3.4e38.
	if (!(std::fabs(d) <= FLT_MAX))
		Fail("the number does not fit a 32-bit float");
	return static_cast<f32>(d);
}

s64 Tool_DiscValue::Integer(s64 iMin, s64 iMax) const
{
	const std::string xRange = "expected a whole number from " + std::to_string(iMin) + " to " + std::to_string(iMax);
	// The library decides this by how the number was written, so 3.0 and 1e3 are refused although
	// they are whole.
	if (!m_rxValue.is_number_integer())
		Fail(xRange);
	if (m_rxValue.is_number_unsigned())
	{
		const u64 u = m_rxValue.get<u64>();
		// The order matters: a negative iMax would turn into a huge u64, and u may be cast to s64
		// only once it is known not to exceed iMax. For U32(), 5000000000 fails at the second
		// test.
		if (iMax < 0 || u > static_cast<u64>(iMax) || static_cast<s64>(u) < iMin)
			Fail(xRange);
		return static_cast<s64>(u);
	}
	const s64 i = m_rxValue.get<s64>();
	if (i < iMin || i > iMax)
		Fail(xRange);
	return i;
}

bool Tool_DiscValue::Bool() const
{
	if (!m_rxValue.is_boolean())
		Fail("expected true or false");
	return m_rxValue.get<bool>();
}

std::string Tool_DiscValue::String() const
{
	if (!m_rxValue.is_string())
		Fail("expected a string");
	return m_rxValue.get<std::string>();
}

Kelvo_Vector_3 Tool_DiscValue::Vector3() const
{
	if (!m_rxValue.is_array() || m_rxValue.size() != 3)
		Fail("expected three numbers [x, y, z]");
	// Going through Array() gives each coordinate its own path, so a bad y is reported as
	// "position[1]".
	const std::vector<Tool_DiscValue> axXYZ = Array();
	return Kelvo_Vector_3(axXYZ[0].F32(), axXYZ[1].F32(), axXYZ[2].F32());
}

std::vector<Tool_DiscValue> Tool_DiscValue::Array(size_t uMin, size_t uMax) const
{
	if (!m_rxValue.is_array())
		Fail("expected an array");
	if (m_rxValue.size() < uMin || m_rxValue.size() > uMax)
		Fail(uMin == uMax ? "expected " + std::to_string(uMin) + " elements"
						  : "expected " + std::to_string(uMin) + " to " + std::to_string(uMax) + " elements");
	std::vector<Tool_DiscValue> axElements;
	axElements.reserve(m_rxValue.size());
	for (size_t i = 0; i < m_rxValue.size(); ++i)
		axElements.emplace_back(m_rxValue[i], m_xFile, m_xField + "[" + std::to_string(i) + "]");
	return axElements;
}

Tool_DiscObject Tool_DiscValue::Object() const { return Tool_DiscObject(*this); }

Tool_DiscObject::Tool_DiscObject(const Tool_DiscValue& rxValue) : m_xValue(rxValue)
{
	if (!rxValue.Json().is_object())
		rxValue.Fail("expected an object { ... }");
}

// Asking whether a field exists doesn't record it, so one that is tested but never read is still
// refused by Finish(). A field set to null counts as present.
bool Tool_DiscObject::Has(const char* szName) const { return m_xValue.Json().contains(szName); }

Tool_DiscValue Tool_DiscObject::Field(const char* szName)
{
	const std::string xField = m_xValue.Field().empty() ? szName : m_xValue.Field() + "." + szName;
	// There is no node for a missing field, so the parent's stands in just to carry the path into
	// the message. The check also has to precede the lookup below, since operator[] on a const
	// json requires the key to exist.
	if (!Has(szName))
		Tool_DiscValue(m_xValue.Json(), m_xValue.File(), xField).Fail("missing");
	m_axAsked.emplace_back(szName);
	return Tool_DiscValue(m_xValue.Json()[szName], m_xValue.File(), xField);
}

std::vector<Tool_DiscValue> Tool_DiscObject::Array(const char* szName, size_t uMin, size_t uMax)
{
	// Only an array that may be empty can be left out; with uMin above 0 the call goes on to
	// Field(), which fails as "missing".
	if (!Has(szName) && uMin == 0)
		return {};
	return Field(szName).Array(uMin, uMax);
}

void Tool_DiscObject::Finish() const
{
	// Only this object's own names are compared. Nested objects keep their own records and need
	// their own Finish().
	for (auto it = m_xValue.Json().begin(); it != m_xValue.Json().end(); ++it)
		if (std::find(m_axAsked.begin(), m_axAsked.end(), it.key()) == m_axAsked.end())
		{
			const std::string xField = m_xValue.Field().empty() ? it.key() : m_xValue.Field() + "." + it.key();
			Tool_DiscValue(it.value(), m_xValue.File(), xField).Fail("unknown field");
		}
}

nlohmann::json Tool_ReadDiscSource(const std::string& xPath, const std::string& xName)
{
	std::ifstream xIn(xPath, std::ios::binary);
	if (!xIn)
		throw Tool_DiscSourceError(xName + ": cannot be read");
	std::stringstream xText;
	xText << xIn.rdbuf();
	try
	{
		// The arguments after the text are no callback, exceptions on, and comments ignored.
		return nlohmann::json::parse(xText.str(), nullptr, true, true);
	}
	catch (const nlohmann::json::parse_error& e)
	{
		// The library's message after its "[json.exception...] " tag: where and what.
		const std::string xWhat = e.what();
		const size_t uTag = xWhat.find("] ");
		throw Tool_DiscSourceError(xName + ": malformed JSON: " +
								   (uTag == std::string::npos ? xWhat : xWhat.substr(uTag + 2)));
	}
}

std::vector<Tool_EntityChunkWriter::Event> Tool_DiscEvents(Tool_DiscObject& rxEntry)
{
	std::vector<Tool_EntityChunkWriter::Event> axEvents;
	for (const Tool_DiscValue& rxValue : rxEntry.Array("events", 0, 255))
	{
		Tool_DiscObject xEvent = rxValue.Object();
		const u16 usEvent = xEvent.Field("event").U16();
		// The block index stops at 0xFFFE, so 65535 is refused although a u16 could hold it.
		const u16 usBlock = static_cast<u16>(xEvent.Field("block").Integer(0, 0xFFFE));
		xEvent.Finish();
		axEvents.push_back({usEvent, usBlock});
	}
	return axEvents;
}

u32 Tool_DiscEntityGuid(Tool_DiscObject& rxEntry)
{
	// The value is kept beside the number so that the refusal of 999 can name the "guid" field.
	const Tool_DiscValue xGuid = rxEntry.Field("guid");
	const u32 uGuid = xGuid.U32();
	if (uGuid == 999)
		xGuid.Fail("999 stands for no entity");
	return uGuid;
}

void Tool_DiscPlace(Tool_DiscObject& rxEntry, f32 (&rafPosition)[3], f32 (&rafOrientation)[9])
{
	const Kelvo_Vector_3 vPosition = rxEntry.Vector3("position");
	rafPosition[0] = vPosition.x;
	rafPosition[1] = vPosition.y;
	rafPosition[2] = vPosition.z;
	if (rxEntry.Has("orientation"))
	{
		const std::vector<Tool_DiscValue> axElements = rxEntry.Array("orientation", 9, 9);
		for (size_t i = 0; i < 9; ++i)
			rafOrientation[i] = axElements[i].F32();
	}
}
