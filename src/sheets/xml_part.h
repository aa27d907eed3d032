#pragma once

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <string>

// Reading and writing the XML parts of a package, by element names without
// their namespace prefix: most files write <row>, some <x:row>.
namespace sheets::xml {

// Parses one part. A document type declaration is refused: packages never
// carry one, and entity tricks live there.
bool parse(const QByteArray& bytes, pugi::xml_document* doc, QString* error);
QByteArray serialize(const pugi::xml_document& doc);

const char* localName(const pugi::xml_node& node);
bool is(const pugi::xml_node& node, const char* local);
pugi::xml_node child(const pugi::xml_node& parent, const char* local);
pugi::xml_node nextSibling(const pugi::xml_node& node, const char* local);
// The attribute "r:id" whatever its prefix.
pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local);
// A name for a new element with the prefix `sibling` uses.
std::string nameLike(const pugi::xml_node& sibling, const char* local);

// Cell texts escape what XML cannot hold as "_x000D_".
QString decodeText(const char* text);
std::string encodeText(const QString& text);

} // namespace sheets::xml
