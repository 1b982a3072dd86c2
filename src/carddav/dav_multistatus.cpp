/*
 * Parses a WebDAV multistatus body with libxml2 and turns each response element into one
 * DavResource. ReadMultistatus checks the root, then ResourceOf walks a response's propstat
 * groups, and TakeProperties copies the known properties out of those whose status is 2xx.
 * Elements are matched by namespace and local name together. The strings are copied out of the
 * tree, so the results outlive the document, which is freed on return.
 */
#include "carddav/dav_multistatus.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <memory>

namespace vox {
namespace {

constexpr const char* kDav = "DAV:";
constexpr const char* kCardDav = "urn:ietf:params:xml:ns:carddav";

// Text nodes, and elements without a namespace, never match. The type is tested first because
// other node kinds share the children list.
bool Is(const xmlNode* node, const char* space, const char* name) {
  return node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), space) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// A null node yields null, so lookups can be nested without checking each step; the first match in
// document order wins.
const xmlNode* Child(const xmlNode* node, const char* space, const char* name) {
  for (const xmlNode* child = node ? node->children : nullptr; child; child = child->next)
    if (Is(child, space, name)) return child;
  return nullptr;
}

std::string Text(const xmlNode* node) {
  if (!node) return "";
  // xmlNodeGetContent allocates the string, which the caller must release with xmlFree.
  std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(node), xmlFree);
  return text ? reinterpret_cast<const char*>(text.get()) : "";
}

std::string Trimmed(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(start, end - start + 1);
}

// A propstat's "HTTP/1.1 200 OK": only what was found counts.
bool Found(const xmlNode* propstat) {
  // In "HTTP/1.1 200 OK" the first space is at index 8 and the character after it is '2', so the
  // group counts; "404" there is refused. A propstat without a status has no space and is refused
  // too.
  const std::string status = Text(Child(propstat, kDav, "status"));
  const size_t space = status.find(' ');
  return space != std::string::npos && status.compare(space + 1, 1, "2") == 0;
}

// Runs once for each successful propstat of a response, adding to the same resource: a property
// absent from this group leaves earlier values alone.
void TakeProperties(const xmlNode* prop, DavResource& resource) {
  if (const xmlNode* type = Child(prop, kDav, "resourcetype")) {
    resource.collection = Child(type, kDav, "collection") != nullptr;
    resource.addressBook = Child(type, kCardDav, "addressbook") != nullptr;
  }
  if (const xmlNode* principal = Child(prop, kDav, "current-user-principal"))
    resource.principal = Trimmed(Text(Child(principal, kDav, "href")));
  if (const xmlNode* home = Child(prop, kCardDav, "addressbook-home-set")) {
    // A home set may list several hrefs, and each is kept in document order.
    for (const xmlNode* href = home->children; href; href = href->next)
      if (Is(href, kDav, "href")) resource.homeSets.push_back(Trimmed(Text(href)));
  }
  if (const xmlNode* type = Child(prop, kDav, "getcontenttype"))
    resource.contentType = Trimmed(Text(type));
  // Card text is kept untrimmed. The optional is set even for an empty element, which tells it
  // from a resource without the property.
  if (const xmlNode* data = Child(prop, kCardDav, "address-data"))
    resource.addressData = Text(data);
}

DavResource ResourceOf(const xmlNode* response) {
  DavResource resource;
  resource.href = Trimmed(Text(Child(response, kDav, "href")));
  for (const xmlNode* propstat = response->children; propstat; propstat = propstat->next) {
    if (Is(propstat, kDav, "propstat") && Found(propstat))
      TakeProperties(Child(propstat, kDav, "prop"), resource);
  }
  return resource;
}

}  // namespace

std::optional<std::vector<DavResource>> ReadMultistatus(std::string_view xml) {
  // xmlReadMemory takes the length as an int, so a longer body would be cut by the cast.
  if (xml.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  // No network, no entities substituted, no DTD loaded: a server's answer
  // can make the parser fetch nothing and expand nothing. XML_PARSE_HUGE
  // because a card of a large book is one long text node.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                      XML_PARSE_NOBLANKS | XML_PARSE_HUGE;
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "answer.xml", nullptr, options),
      xmlFreeDoc);
  if (!document) return std::nullopt;
  const xmlNode* root = xmlDocGetRootElement(document.get());
  // A well-formed document with another root is refused, while a multistatus without responses
  // gives an empty list.
  if (!root || !Is(root, kDav, "multistatus")) return std::nullopt;
  std::vector<DavResource> resources;
  for (const xmlNode* response = root->children; response; response = response->next) {
    if (Is(response, kDav, "response")) resources.push_back(ResourceOf(response));
  }
  return resources;
}

}  // namespace vox
