#pragma once
// The game's own reader for the XML-like markup of its text tables: tags with attributes and element text,
// nested, returned as a flat list in document order. No entities, no comments; see Read.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct XMLAttribute {
    std::string Name;
    std::string Value;
    XMLAttribute() = default;
    XMLAttribute(std::string name, std::string val) : Name(std::move(name)), Value(std::move(val)) {}
};

struct XMLTag {
    std::string Name;
    // The text after the start tag up to the next '<', trimmed; empty for an empty tag.
    std::string Element;
    std::vector<XMLAttribute> Attributes;
    // Owned by the same list as this tag; valid while that list lives.
    XMLTag* Parent = nullptr;
    int ParentLevel = 0;

    XMLTag(std::string name, std::string element, std::vector<XMLAttribute> attributes, XMLTag* parent, int parentLevel)
        : Name(std::move(name)), Element(std::move(element)), Attributes(std::move(attributes)), Parent(parent),
          ParentLevel(parentLevel) {}

    const std::vector<XMLTag*>& Children() const { return _children; }
    void AddChild(XMLTag* child) { _children.push_back(child); }

private:
    std::vector<XMLTag*> _children;
};

class XMLReader {
public:
    // Every tag in document order, nested ones included. Declarations ("<?...?>") are skipped; an end tag
    // closes the current parent whatever its name; "<a/>" is an empty tag. Attribute values lose their first
    // and last characters (the delimiters). An attribute piece without '=', or a value too short to have
    // delimiters, is a logged content error; the rest of the table is still read.
    static std::vector<std::unique_ptr<XMLTag>> Read(std::string_view xmlString);
};
